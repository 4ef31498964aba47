#!/usr/bin/env python3
"""Has a host tell receivers of alarms that take them, fail, hang, lie and trickle, over real connections, and looks at what
they got and at what the host tells of it.

usage: notifications_test.py HOST MODULE [unittest arguments]
"""

import hashlib
import hmac
import http.server
import json
import pathlib
import re
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from local_host import PATIENCE, LocalHost

DISK = "QV48021000A7"
SECRETS = ["s3cret-of-the-receiver-0123456789", "PASSWORDOFTHEURL", "KEYOFTHEQUERY"]


class Receiver:
    """A server that keeps what it gets. `answers` are what it does with each request in turn, the last one again and again:
    a status, or what is called with the connection's handler."""

    def __init__(self, *answers, context=None):
        self.answers, self.requests, self.changed = list(answers), [], threading.Condition()
        receiver = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                body = self.rfile.read(int(self.headers["Content-Length"])).decode()
                with receiver.changed:
                    receiver.requests.append((self.path, dict(self.headers), body, time.time()))
                    answer = receiver.answers[min(len(receiver.requests), len(receiver.answers)) - 1]
                    receiver.changed.notify_all()
                if callable(answer):
                    answer(self)
                else:
                    self.send_response(answer)
                    self.send_header("Location", f"http://127.0.0.1:{receiver.port}/elsewhere")
                    self.send_header("Content-Length", "0")
                    self.end_headers()

            def log_message(self, *_):
                pass

        class Server(http.server.ThreadingHTTPServer):
            daemon_threads = True

            def handle_error(self, *_):
                pass  # the host has left

        self.server = Server(("127.0.0.1", 0), Handler)
        if context:
            self.server.socket = context.wrap_socket(self.server.socket, server_side=True)
        self.port = self.server.server_address[1]
        self.scheme = "https" if context else "http"
        threading.Thread(target=self.server.serve_forever, args=(0.05,), daemon=True).start()

    def url(self, host="127.0.0.1"):
        return f"{self.scheme}://user:{SECRETS[1]}@{host}:{self.port}/hook?key={SECRETS[2]}"

    def await_requests(self, count, patience=PATIENCE):
        with self.changed:
            if not self.changed.wait_for(lambda: len(self.requests) >= count, patience):
                raise AssertionError(f"{len(self.requests)} requests of {count}")
            return list(self.requests)

    def events(self):
        with self.changed:
            return [(json.loads(body)["event"], json.loads(body)["alarm"]["id"]) for _, _, body, _ in self.requests]

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def hang(_):
    time.sleep(PATIENCE)


def trickle(handler):
    handler.wfile.write(b"HTTP/1.1 200 OK\r\nX: ")
    for _ in range(10 * PATIENCE):
        handler.wfile.write(b"x")
        time.sleep(0.1)


def flood(handler):
    handler.wfile.write(b"HTTP/1.1 200 OK\r\n")
    for _ in range(1000):
        handler.wfile.write(b"X: " + 100000 * b"x")


def says(text):
    return lambda handler: handler.wfile.write(text)


def make_certificates(folder):
    """An authority, and a server's certificate that names localhost."""
    def make(name, *more):
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                        "-days", "1", "-subj", f"/CN={name}", "-keyout", folder / f"{name}.key",
                        "-out", folder / f"{name}.pem", *more], check=True, capture_output=True)
    make("authority")
    make("server", "-CA", folder / "authority.pem", "-CAkey", folder / "authority.key", "-addext",
         "basicConstraints=CA:FALSE", "-addext", "subjectAltName=DNS:localhost")


class NotificationsTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="mirn-")
        self.addCleanup(folder.cleanup)
        self.folder = pathlib.Path(folder.name)
        self.lines = []
        self.secret = self.folder / "hook.secret"
        self.secret.write_text(SECRETS[0] + "\n")
        self.secret.chmod(0o600)

    def receiver(self, *answers, context=None):
        receiver = Receiver(*answers, context=context)
        self.addCleanup(receiver.close)
        return receiver

    def tell(self, receiver, more="", host="127.0.0.1"):
        self.lines.append(f"webhook = {receiver.url(host)} secret={self.secret} {more}")
        return receiver

    def launch(self):
        configuration = self.folder / "host.conf"
        configuration.write_text("".join(line + "\n" for line in self.lines))
        self.host = LocalHost(HOST, MODULE, self.folder, ["--simulator-controls", "--config", configuration],
                              VEXL2_CLOCK_SPEED="0")
        self.addCleanup(self.host.kill)
        self.host.await_serving()

    def ask(self, method, path, body=None):
        status, value = self.host.request(method, path, body)
        self.assertLess(status, 300, f"{method} {path}: {value}")
        return value

    def alarms(self):
        """The open ones that are bad enough to be told, by their ids."""
        items = self.ask("GET", "alarms?limit=1000")["items"]
        return {alarm["id"]: alarm for alarm in items if alarm["severity"] != "info"}

    def fail_disk(self):
        """Gives the id of its alarm, which is open then."""
        disk = next(disk for disk in self.ask("GET", "mirn/enddevices") if disk["serialNumber"] == DISK)
        alarm = "disk-failed-" + disk["id"]
        self.ask("POST", "simulator/fail-disk", {"disk": DISK})
        self.ask("POST", "mirn/rescan")
        self.await_that("the disk's alarm is open", lambda: alarm in self.alarms())
        return alarm

    def await_that(self, what, is_so):
        deadline = time.monotonic() + PATIENCE
        while not is_so():
            self.assertLess(time.monotonic(), deadline, f"it never came that {what}: {self.host.errors()}")
            time.sleep(0.02)

    def history(self):
        return self.ask("GET", "history?limit=1000")["items"]

    def stop(self):
        """Within moments, and none of what is secret is told anywhere."""
        begin = time.monotonic()
        self.assertEqual(0, self.host.stop(), self.host.errors())
        self.assertLess(time.monotonic() - begin, 5)
        self.hold_secrets()

    def hold_secrets(self):
        for path in self.folder.iterdir():
            if path.is_file() and path.name not in ("hook.secret", "host.conf"):
                content = path.read_bytes()
                for secret in SECRETS:
                    self.assertNotIn(secret.encode(), content, path.name)

    def hold_signature(self, request):
        """As docs/notifications.md tells receivers to do it."""
        _, headers, body, at = request
        seconds, signature = re.fullmatch(r"t=(\d+),v1=([0-9a-f]{64})", headers["Mirn-Signature"]).groups()
        expected = hmac.new(SECRETS[0].encode(), f"{seconds}.{body}".encode(), hashlib.sha256).hexdigest()
        self.assertTrue(hmac.compare_digest(expected, signature))
        self.assertLess(abs(at - int(seconds)), 5)

    def test_what_happens_is_told(self):
        good = self.tell(self.receiver(200))
        self.launch()
        failed = self.fail_disk()
        open_alarms = self.alarms()
        self.await_that("all is told", lambda: set(open_alarms) <= {alarm for _, alarm in good.events()})
        for path, headers, body, at in good.requests:
            self.hold_signature((path, headers, body, at))
            self.assertEqual(f"/hook?key={SECRETS[2]}", path)
            self.assertEqual("application/json", headers["Content-Type"])
            self.assertTrue(headers["Authorization"].startswith("Basic "))
            told = json.loads(body)
            self.assertEqual({"event", "host", "at", "delivery", "alarm"}, set(told))
            self.assertEqual((socket.gethostname(), headers["Mirn-Delivery"]), (told["host"], told["delivery"]))
            if told["alarm"]["id"] == failed:
                self.assertEqual(open_alarms[failed], told["alarm"])
        self.assertIn(("raised", failed), good.events())
        self.ask("POST", f"alarms/{failed}/acknowledge")
        smart = next(alarm for alarm in open_alarms.values() if alarm["kind"] == "disk-smart")
        self.ask("PUT", f"mirn/disks/{smart['object']['id']}/resetsmart")
        self.await_that("it is told", lambda: ("cleared", smart["id"]) in good.events())
        cleared = json.loads(good.requests[-1][2])["alarm"]
        self.assertEqual("cleared", cleared["state"])
        kept = self.ask("GET", "alarms/" + smart["id"])  # without what might help, which is of no use any more
        self.assertEqual({**cleared, "steps": []}, kept)
        self.assertEqual({"raised", "cleared"}, {event for event, _ in good.events()})
        self.assertEqual(len(good.requests), len({headers["Mirn-Delivery"] for _, headers, *_ in good.requests}))
        self.stop()

    def test_whoever_fails_hangs_lies_or_trickles_holds_up_nobody(self):
        """A try takes ten seconds at most, and is made again a second later."""
        good = self.tell(self.receiver(200))
        failing = self.tell(self.receiver(503, 500, 200))
        redirecting = self.tell(self.receiver(302))
        bad = [self.tell(self.receiver(answer)) for answer in (
            hang, trickle, flood, says(b"SSH-2.0-OpenSSH\r\n"), says(b"HTTP/1.1 200 OK\r\nContent-Length: two\r\n\r\n"),
            says(b""), says(b"HTTP/1.1 200 OK\r\n"))]
        short = self.tell(self.receiver(says(b"HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\nx")))
        self.launch()
        self.fail_disk()
        begin = time.monotonic()
        alarms = set(self.alarms())
        self.await_that("all is told", lambda: {alarm for _, alarm in good.events()} == alarms)
        self.assertLess(time.monotonic() - begin, 5)
        tries = failing.await_requests(2 + len(alarms))
        for receiver in bad:
            again = receiver.await_requests(2)
            self.assertLess(10.5 if receiver is bad[0] or receiver is bad[1] else 0.9, again[1][3] - again[0][3] + 0.05)
            self.assertLess(again[1][3] - again[0][3], 16)
            for request in again[:2]:
                self.hold_signature(request)
        self.assertEqual(len(alarms), len(good.requests))
        self.assertEqual(len(alarms), len(short.requests))
        self.assertEqual(len(alarms), len({headers["Mirn-Delivery"] for _, headers, *_ in tries}))
        self.assertEqual(len(alarms), len({json.loads(body)["alarm"]["id"] for _, _, body, _ in tries}))
        self.assertEqual(set(), {path for path, *_ in redirecting.requests} - {f"/hook?key={SECRETS[2]}"})
        self.stop()
        errors = (self.folder / "errors").read_text()
        for words in ("it answers with the status 503", "redirects are not followed", "it took too long", "is not HTTP",
                      "larger than 4 KiB"):
            self.assertIn(words, errors)

    def test_what_waits_at_a_stop_is_in_the_history_and_what_is_open_is_told_anew(self):
        hanging = self.tell(self.receiver(hang))
        self.launch()
        self.fail_disk()
        hanging.await_requests(1)
        alarms = set(self.alarms())
        self.stop()
        self.lines.clear()
        good = self.tell(self.receiver(200))
        self.launch()
        good.await_requests(len(alarms))
        self.assertEqual({("open", alarm) for alarm in alarms}, set(good.events()))
        dropped = [entry for entry in self.history() if entry["operation"] == "notification"]
        self.assertEqual(["dropped"], [entry["outcome"] for entry in dropped])
        self.assertEqual(("service", "warning", f"webhook 1 (http://127.0.0.1:{hanging.port})", "the host stops"),
                         (dropped[0]["kind"], dropped[0]["severity"], dropped[0]["details"]["target"],
                          dropped[0]["details"]["reason"]))
        self.assertEqual({("raised", alarm) for alarm in alarms},
                         {(each["event"], each["alarm"]) for each in dropped[0]["details"]["deliveries"]})
        self.stop()

    def test_certificates_and_names_are_verified(self):
        make_certificates(self.folder)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(self.folder / "server.pem", self.folder / "server.key")
        trusted, named_otherwise, unknown = (self.receiver(200, context=context) for _ in range(3))
        authority = f"ca={self.folder / 'authority.pem'}"
        self.tell(trusted, authority, "localhost")
        self.tell(named_otherwise, authority)
        self.tell(unknown, host="localhost")
        self.launch()
        self.fail_disk()
        self.hold_signature(trusted.await_requests(1)[0])
        deadline = time.monotonic() + PATIENCE
        while self.host.errors().count("the certificate is refused") < 2 and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertIn(f"webhook 2 (https://127.0.0.1:{named_otherwise.port}): TLS: the certificate is refused: "
                      "it does not name the host", self.host.errors())
        self.assertIn(f"webhook 3 (https://localhost:{unknown.port}): TLS: the certificate is refused: "
                      "unable to get local issuer certificate", self.host.errors())
        self.assertEqual([], named_otherwise.requests + unknown.requests)
        self.stop()

    def test_a_command_is_run(self):
        program = self.folder / "program"
        program.write_text('#!/bin/sh\nset -e\ncat > "$1/$$.json.new"\nmv "$1/$$.json.new" "$1/$$.json"\nexit "$2"\n')
        program.chmod(0o755)
        told = self.folder / "told of alarms"
        told.mkdir()
        self.lines.append(f'notify-command = {program} "{told}" 3')
        self.lines.append("notify-severity = critical")
        self.launch()
        self.fail_disk()
        deadline = time.monotonic() + PATIENCE
        while not [entry for entry in self.history() if entry["outcome"] == "failed"]:
            self.assertLess(time.monotonic(), deadline, self.host.errors())
            time.sleep(0.05)
        bodies = [json.loads(path.read_text()) for path in told.glob("*.json")]
        self.assertTrue(bodies)
        self.assertEqual({"critical"}, {body["alarm"]["severity"] for body in bodies})
        failed = [entry for entry in self.history() if entry["outcome"] == "failed"]
        self.assertEqual({("notification", f"command {program}", "it ended with the status 3")},
                         {(entry["operation"], entry["details"]["target"], entry["details"]["reason"]) for entry in failed})
        self.stop()

    def test_a_configuration_is_judged(self):
        other = self.folder / "other.secret"
        other.write_text(SECRETS[0])
        other.chmod(0o644)
        url = f"http://user:{SECRETS[1]}@127.0.0.1:1/?key={SECRETS[2]}"
        lead = "webhook 1 (http://127.0.0.1:1): "
        for line, words in (
                (f"webhook = {url} secret={self.secret}", None),
                (f"webhook = https://ops.example/ secret={self.secret}", None),
                ("notify-command = /bin/true", None),
                (f"webhook = {url} secret={self.folder}/none", f"{lead}the secret's file {self.folder}/none is not there"),
                (f"webhook = {url} secret={other}", f"{lead}the secret's file {other} others may read or write it"),
                (f"webhook = https://ops.example/ secret={self.secret} ca={self.folder}/none",
                 f'webhook 1 (https://ops.example): "{self.folder}/none": '),
                ("notify-command = /etc/passwd x", "command /etc/passwd: this is no program that can be run"),
                (f"webhook = http://ops.example/?{SECRETS[2]} secret=x",
                 f"{self.folder}/host.conf:1: the key 'webhook' goes in clear to another host than the loopback")):
            with self.subTest(line=line):
                (self.folder / "host.conf").write_text(line + "\n")
                told = subprocess.run([HOST, "--module", MODULE, "--config", self.folder / "host.conf", "--check-config"],
                                      capture_output=True, text=True, timeout=PATIENCE)
                self.assertEqual(2 if words else 0, told.returncode, told.stderr)
                self.assertIn(words or "", told.stderr)
                for secret in SECRETS:
                    self.assertNotIn(secret, told.stdout + told.stderr)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip())
    HOST, MODULE = sys.argv[1], pathlib.Path(sys.argv[2])
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]])
