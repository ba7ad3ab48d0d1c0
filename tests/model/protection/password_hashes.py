#!/usr/bin/env python3
"""Prints the expected rows of password_hash_code_calculator_test.cpp.

Written from the description of the legacy key and the salted, spun hash, with hashlib as the
digest: an implementation independent of the C++ one. Run it and paste its output when a row is
added.
"""
import hashlib

INITIAL_CODE_ARRAY = [0xE1F0, 0x1D0F, 0xCC9C, 0x84C0, 0x110C, 0x0E10, 0xF1CE, 0x313E,
                      0x1872, 0xE139, 0xD40F, 0x84F9, 0x280C, 0xA96A, 0x4EC3]
ENCRYPTION_MATRIX = [
    [0xAEFC, 0x4DD9, 0x9BB2, 0x2745, 0x4E8A, 0x9D14, 0x2A09],
    [0x7B61, 0xF6C2, 0xFDA5, 0xEB6B, 0xC6F7, 0x9DCF, 0x2BBF],
    [0x4563, 0x8AC6, 0x05AD, 0x0B5A, 0x16B4, 0x2D68, 0x5AD0],
    [0x0375, 0x06EA, 0x0DD4, 0x1BA8, 0x3750, 0x6EA0, 0xDD40],
    [0xD849, 0xA0B3, 0x5147, 0xA28E, 0x553D, 0xAA7A, 0x44D5],
    [0x6F45, 0xDE8A, 0xAD35, 0x4A4B, 0x9496, 0x390D, 0x721A],
    [0xEB23, 0xC667, 0x9CEF, 0x29FF, 0x53FE, 0xA7FC, 0x5FD9],
    [0x47D3, 0x8FA6, 0x0F6D, 0x1EDA, 0x3DB4, 0x7B68, 0xF6D0],
    [0xB861, 0x60E3, 0xC1C6, 0x93AD, 0x377B, 0x6EF6, 0xDDEC],
    [0x45A0, 0x8B40, 0x06A1, 0x0D42, 0x1A84, 0x3508, 0x6A10],
    [0xAA51, 0x4483, 0x8906, 0x022D, 0x045A, 0x08B4, 0x1168],
    [0x76B4, 0xED68, 0xCAF1, 0x85C3, 0x1BA7, 0x374E, 0x6E9C],
    [0x3730, 0x6E60, 0xDCC0, 0xA9A1, 0x4363, 0x86C6, 0x1DAD],
    [0x3331, 0x6662, 0xCCC4, 0x89A9, 0x0373, 0x06E6, 0x0DCC],
    [0x1021, 0x2042, 0x4084, 0x8108, 0x1231, 0x2462, 0x48C4],
]


def check_matrix():
    # Each row is a 16-bit linear feedback sequence: the next entry is the previous one shifted
    # left, with 0x1021 XORed in when a bit falls off. A mistyped entry breaks the chain.
    for row in ENCRYPTION_MATRIX:
        for left, right in zip(row, row[1:]):
            shifted = left << 1
            expected = (shifted & 0xFFFF) ^ 0x1021 if shifted & 0x10000 else shifted
            assert expected == right, (hex(left), hex(right))


def legacy_key(password):
    units = password.encode("utf-16-le")
    units = [units[i] | units[i + 1] << 8 for i in range(0, len(units), 2)][:15]
    data = [u & 0xFF if u & 0xFF else u >> 8 for u in units]
    if not data:
        return b""
    n = len(data)
    high = INITIAL_CODE_ARRAY[n - 1]
    for i, byte in enumerate(data):
        for bit in range(7):
            if byte >> bit & 1:
                high ^= ENCRYPTION_MATRIX[15 - n + i][bit]
    low = 0
    for byte in list(reversed(data)) + [n]:
        low = (((low >> 14) & 1) | ((low << 1) & 0x7FFF)) ^ byte
    low ^= 0xCE4B
    return bytes([high >> 8, high & 0xFF, low >> 8, low & 0xFF])


def spun_hash(name, data, salt, spin_count):
    h = hashlib.new(name, salt + data).digest()
    for i in range(spin_count):
        h = hashlib.new(name, h + i.to_bytes(4, "little")).digest()
    return h


def editor_hash(password, salt, name, spin_count):
    value = int.from_bytes(legacy_key(password).ljust(4, b"\0"), "little")
    digits = "%08X" % value
    return spun_hash(name, digits.encode("utf-16-le"), salt, spin_count)


def cpp_string(text):
    return "u\"" + "".join(c if 32 <= ord(c) < 127 and c not in "\"\\" else "\\u%04X" % ord(c) for c in text) + "\""


SALT = bytes(range(0x10, 0x20))
PASSWORDS = ["", "a", "velmo", "Password", "\u010Ce\u0161tina", "\u4E2D\u6587", "abcdefghijklmnopqrstuvwxyz"]
EDITOR_ROWS = [("velmo", "sha1", 4, 0), ("velmo", "sha1", 4, 1), ("Password", "sha1", 4, 3), ("", "sha1", 4, 2),
               ("abcdefghijklmnopqrstuvwxyz", "sha1", 4, 5), ("velmo", "sha1", 4, 100000), ("velmo", "sha512", 14, 3),
               ("velmo", "sha256", 12, 2), ("velmo", "md5", 3, 2)]

if __name__ == "__main__":
    check_matrix()
    print("// legacy keys")
    for password in PASSWORDS:
        print("{%s, \"%s\"}," % (cpp_string(password), legacy_key(password).hex().upper()))
    print("// editor hashes, salt 10 11 .. 1F")
    for password, name, code, spin in EDITOR_ROWS:
        print("{%s, %d, %d, \"%s\"}," % (cpp_string(password), code, spin, editor_hash(password, SALT, name, spin).hex().upper()))
    print("// compatibility hashes")
    for password in PASSWORDS:
        print("{%s, \"%s\"}," % (cpp_string(password), hashlib.sha1(password.encode("utf-16-le")).hexdigest().upper()))
