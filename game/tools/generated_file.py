"""Writing of build outputs: a file is rewritten only when its text changes, so that
what depends on it is rebuilt only then."""


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8", newline="") as handle:
            if handle.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8", newline="") as handle:
        handle.write(text)
