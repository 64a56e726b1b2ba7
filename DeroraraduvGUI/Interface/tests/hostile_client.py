#!/usr/bin/python3
"""Hostile packet clients against a running RW Zerodivovav on 127.0.0.1:<port> (argument 1). Each case
must leave the program serving: a normal exchange after every case gets its answer. Exits 0 when all
cases pass, 1 with a message otherwise."""
import socket
import struct
import sys
import threading
import time

PORT = int(sys.argv[1])


def connect():
    sock = socket.create_connection(("127.0.0.1", PORT), timeout=40)
    return sock


def read_exact(sock, count):
    data = b""
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def exchange(text):
    sock = connect()
    sock.sendall(struct.pack("<i", len(text)) + text)
    head = read_exact(sock, 4)
    if head is None:
        sock.close()
        return None
    (length,) = struct.unpack("<i", head)
    body = read_exact(sock, length) if length else b""
    sock.close()
    return body


def closed_by_server(sock, limit):
    sock.settimeout(limit)
    try:
        return sock.recv(1) == b""
    except ConnectionResetError:
        return True
    except socket.timeout:
        return False


def check(name, condition):
    if not condition:
        print("hostile_client: case failed: " + name)
        sys.exit(1)
    if exchange(b"NoSuchWord") != b"":
        print("hostile_client: not serving after: " + name)
        sys.exit(1)


sock = connect()
sock.sendall(struct.pack("<i", -5))
check("negative length", closed_by_server(sock, 5))

sock = connect()
sock.sendall(struct.pack("<i", 2 ** 31 - 1))
check("length 2^31-1", closed_by_server(sock, 5))

sock = connect()
sock.sendall(struct.pack("<i", 10) + b"12345")
started = time.monotonic()
check("held-open short frame", closed_by_server(sock, 45) and time.monotonic() - started > 20)

sock = connect()
sock.sendall(b"\x07\x00")
sock.close()
check("early close", True)

# A second client while the first one waits for its answer: both are answered, in turn.
answers = {}
first = connect()
first.sendall(struct.pack("<i", 9) + b"OkToClose")
second = threading.Thread(target=lambda: answers.update(second=exchange(b"Hello")))
second.start()
head = read_exact(first, 4)
(length,) = struct.unpack("<i", head)
answers["first"] = read_exact(first, length)
first.close()
second.join(60)
check("second concurrent client", answers.get("first") == b"ContinueClose" and answers.get("second") == b"")

print("hostile_client: all cases passed")
