#!/usr/bin/env python3
"""raw-printer.py OUTPUT PARENT_PID

A printer on the network as far as a print queue can tell: listens on a free loopback
port, whose number is the first line it prints, and keeps the bytes of each connection in
OUTPUT, replacing it, before it closes the connection, so that the job is done only once
the file is there. Ends by itself within a second of PARENT_PID ending, however that ends.
"""
import os
import socket
import sys

output, parent = sys.argv[1], int(sys.argv[2])
listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.bind(("127.0.0.1", 0))
listener.listen(4)
listener.settimeout(1.0)
print(listener.getsockname()[1], flush=True)
while True:
    try:
        os.kill(parent, 0)
    except ProcessLookupError:
        break
    try:
        connection, _ = listener.accept()
    except socket.timeout:
        continue
    with connection:
        connection.settimeout(None)
        chunks = []
        while chunk := connection.recv(65536):
            chunks.append(chunk)
        partial = output + ".part"
        with open(partial, "wb") as file:
            file.write(b"".join(chunks))
        os.replace(partial, output)
