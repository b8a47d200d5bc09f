#!/usr/bin/env python3
"""Fails when one global symbol is defined in more than one member of the game's libraries.

The game links its libraries as archives, and an archive member is only pulled in for the
symbols still undefined: when two members define one C symbol (a stand-in left beside the
real function), the link takes whichever comes first without a word, and the game runs the
wrong one.
"""
import argparse
import collections
import subprocess
import sys


def defined_symbols(nm, archive):
    """(symbol, member) for every global function or object an archive's members define."""
    out = subprocess.run([nm, "-g", "--defined-only", "-A", archive], check=True,
                         capture_output=True, text=True).stdout
    for line in out.splitlines():
        # "archive.a:member.o:00000000 T name"
        fields = line.split()
        if len(fields) == 3 and fields[1] in ("T", "D", "B", "R", "S"):
            yield fields[2], fields[0].split(":")[-2]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--nm", required=True)
    parser.add_argument("archives", nargs="+")
    args = parser.parse_args()
    owners = collections.defaultdict(list)
    for archive in args.archives:
        for symbol, member in defined_symbols(args.nm, archive):
            owners[symbol].append(member)
    twice = {s: m for s, m in owners.items() if len(m) > 1}
    for symbol in sorted(twice):
        print(f"{symbol} is defined in {', '.join(sorted(twice[symbol]))}", file=sys.stderr)
    return 1 if twice else 0


if __name__ == "__main__":
    sys.exit(main())
