#pragma once

// The root certificate the test server's certificate would chain to (its key was not kept): the
// client must hand it to the HTTPS library as it stands.
namespace rank_server {

inline constexpr const char* kTestRootCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBkDCCATWgAwIBAgIUGttR7a2is8n4ukUKIFUj3wYgrP4wCgYIKoZIzj0EAwIw
HDEaMBgGA1UEAwwRUmFua2luZyBUZXN0IFJvb3QwIBcNMjYxMjMwMTI1MTI0WhgP
MjEyNjEyMDYxMjUxMjRaMBwxGjAYBgNVBAMMEVJhbmtpbmcgVGVzdCBSb290MFkw
EwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEufeqcJCo5gBMrK0JCh33XE+11Eq1ThpP
qLa3B1Tiq+GCVboPHUJLE8M8nCcydRdofKuCzedFThbCBJCpM3Gm6aNTMFEwHQYD
VR0OBBYEFKvXGXTK6nju0aiIH1z/9vNp+4qxMB8GA1UdIwQYMBaAFKvXGXTK6nju
0aiIH1z/9vNp+4qxMA8GA1UdEwEB/wQFMAMBAf8wCgYIKoZIzj0EAwIDSQAwRgIh
AKM7WiXdI98XEiRMkDl2BUxPe/uaXMzWBm8VQ8QZVZ2fAiEAmTmg+s7eBxchja7p
CkabNwlue6Jf8BJm//SY6+niB2I=
-----END CERTIFICATE-----
)";

}  // namespace rank_server
