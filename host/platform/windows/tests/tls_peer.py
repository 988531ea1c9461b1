#!/usr/bin/env python3
"""A TLS peer for the Windows network tests.

Answers every request with the number of connections on which request bytes
have arrived so far, so a test can tell whether an earlier, refused request
was sent anyway. Prints its port, then serves until killed.
"""
import socket
import ssl
import sys
import threading

cert, key = sys.argv[1:3]
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
listener = socket.create_server(("127.0.0.1", 0))
print(listener.getsockname()[1], flush=True)
lock = threading.Lock()
seen = 0


def serve(raw):
    global seen
    try:
        with context.wrap_socket(raw, server_side=True) as tls:
            tls.settimeout(5)
            data = tls.recv(65536)
            if not data:
                return
            with lock:
                seen += 1
                body = str(seen).encode()
            while b"\r\n\r\n" not in data:
                more = tls.recv(65536)
                if not more:
                    return
                data += more
            tls.sendall(b"HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: %d\r\n\r\n%s"
                        % (len(body), body))
    except (OSError, ssl.SSLError):
        pass


while True:
    connection, _ = listener.accept()
    threading.Thread(target=serve, args=(connection,), daemon=True).start()
