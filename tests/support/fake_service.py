#!/usr/bin/env python3
"""A loopback HTTPS service whose replies a test scripts, and which logs every request it receives.

Start:
    fake_service.py --certificate CERT.pem --key KEY.pem --script SCRIPT.json --log LOG.jsonl
                    [--lifetime SECONDS]

It listens on 127.0.0.1 on a port of the system's choice (TLS 1.2 or later) and prints one line
"PORT <number>" on standard output once it accepts connections. It ends when its standard input
closes (so it never outlives the test that started it), on SIGTERM, or when its lifetime (default
300 seconds) is over.

Reply script: a JSON object read again for every request, so a test may replace it (write a new
file and rename it over the old one) between requests. Its keys choose the reply: first the path
with its query ("/Browse.json?Start=0"), then the path alone ("/Browse.json"), then "*". A request
that matches nothing gets 404 with an empty body. Each reply is an object of these members, all
optional:
    "status":       the HTTP status (default 200; 302 when "redirect" is given)
    "headers":      an object of extra header lines, name to value
    "body":         the body as text (sent as UTF-8)
    "body_base64":  the body as base64, for bytes that are no text
    "body_size":    a body of that many "x" bytes instead
    "redirect":     a Location to send ("/next", or a whole URL)
    "delay":        seconds to wait before answering
    "no_length":    true: no Content-Length; the body ends when the connection closes
    "length":       the Content-Length to announce instead of the body's own size
    "cut_after":    send only this many bytes of the body, then close the connection
    "stall_after":  send only this many bytes of the body, then send nothing more until the
                    client goes away

Request log: one JSON object per line, written and flushed before the reply is sent:
    {"method": "POST", "path": "/Login.json?x=1", "headers": {"user-agent": "...", ...},
     "body_size": 123, "form": [{"name": "Data", "filename": "save.bin", "size": 9, "value": "..."}]}
Header names are in lower case. "form" is present for multipart bodies only; a part without a
file name has "filename" null, and "value" holds the part's bytes as Latin-1 text.
"""

import argparse
import base64
import http.server
import json
import os
import select
import signal
import ssl
import sys
import threading
from email import policy
from email.parser import BytesParser


def parse_arguments():
    parser = argparse.ArgumentParser(description="Loopback HTTPS service for tests.")
    parser.add_argument("--certificate", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--lifetime", type=float, default=300.0)
    return parser.parse_args()


def read_script(path):
    try:
        with open(path, "rb") as file:
            script = json.loads(file.read().decode("utf-8"))
    except (OSError, ValueError):
        return {}
    return script if isinstance(script, dict) else {}


def choose_reply(script, target):
    path = target.split("?", 1)[0]
    for key in (target, path, "*"):
        if key in script:
            return script[key]
    return {"status": 404, "body": ""}


def reply_body(reply):
    if "body_base64" in reply:
        return base64.b64decode(reply["body_base64"])
    if "body_size" in reply:
        return b"x" * int(reply["body_size"])
    return str(reply.get("body", "")).encode("utf-8")


def form_parts(content_type, body):
    if not content_type.lower().startswith("multipart/"):
        return None
    message = BytesParser(policy=policy.HTTP).parsebytes(
        b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + body)
    parts = []
    for part in message.iter_parts():
        payload = part.get_payload(decode=True) or b""
        parts.append({
            "name": part.get_param("name", header="content-disposition"),
            "filename": part.get_param("filename", header="content-disposition"),
            "size": len(payload),
            "value": payload.decode("latin-1"),
        })
    return parts


class Service(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, options):
        super().__init__(("127.0.0.1", 0), Handler)
        self.options = options
        self.log_lock = threading.Lock()
        self.stopping = threading.Event()
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(options.certificate, options.key)
        self.context = context

    # The handshake runs on the request's own thread, so a slow client holds up no other.
    def finish_request(self, request, client_address):
        try:
            secure = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        self.RequestHandlerClass(secure, client_address, self)

    # A client that goes away in the middle of a reply (a cancelled request) is no fault of the service's.
    def handle_error(self, request, client_address):
        if isinstance(sys.exc_info()[1], (ssl.SSLError, ConnectionError)):
            return
        super().handle_error(request, client_address)

    def log_request_line(self, entry):
        with self.log_lock:
            with open(self.options.log, "a", encoding="utf-8") as log:
                log.write(json.dumps(entry) + "\n")
                log.flush()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        self.answer()

    def do_POST(self):
        self.answer()

    def answer(self):
        length = int(self.headers.get("Content-Length", "0") or "0")
        body = self.rfile.read(length) if length > 0 else b""
        entry = {
            "method": self.command,
            "path": self.path,
            "headers": {name.lower(): value for name, value in self.headers.items()},
            "body_size": len(body),
        }
        parts = form_parts(self.headers.get("Content-Type", ""), body)
        if parts is not None:
            entry["form"] = parts
        self.server.log_request_line(entry)
        self.send_reply(choose_reply(read_script(self.server.options.script), self.path))

    def send_reply(self, reply):
        if reply.get("delay"):
            self.server.stopping.wait(float(reply["delay"]))
        body = reply_body(reply)
        status = int(reply.get("status", 302 if "redirect" in reply else 200))
        self.send_response(status)
        for name, value in reply.get("headers", {}).items():
            self.send_header(name, value)
        if "redirect" in reply:
            self.send_header("Location", reply["redirect"])
        if reply.get("no_length"):
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(reply.get("length", len(body))))
        self.end_headers()
        if "cut_after" in reply:
            self.wfile.write(body[:int(reply["cut_after"])])
            self.wfile.flush()
            self.close_connection = True
            return
        if "stall_after" in reply:
            self.wfile.write(body[:int(reply["stall_after"])])
            self.wfile.flush()
            self.hold_until_client_leaves()
            return
        self.wfile.write(body)
        self.wfile.flush()

    def hold_until_client_leaves(self):
        self.close_connection = True
        while not self.server.stopping.is_set():
            readable, _, _ = select.select([self.connection], [], [], 0.2)
            if readable:
                try:
                    if not self.connection.recv(1024):
                        return
                except (OSError, ssl.SSLError):
                    return


def stop_when_stdin_closes(service):
    while sys.stdin.buffer.read(4096):
        pass
    service.stopping.set()


def main():
    options = parse_arguments()
    service = Service(options)
    # The handler runs on the main thread, which may hold the event's lock while it wakes from its wait:
    # setting the event there could deadlock, so the process ends at once instead.
    signal.signal(signal.SIGTERM, lambda number, frame: os._exit(0))
    threading.Thread(target=stop_when_stdin_closes, args=(service,), daemon=True).start()
    threading.Thread(target=service.serve_forever, daemon=True).start()
    print("PORT %d" % service.server_address[1], flush=True)
    service.stopping.wait(options.lifetime)
    service.stopping.set()
    # Handler threads that hold a stalled connection are daemons: the process ends without them.
    os._exit(0)


if __name__ == "__main__":
    main()
