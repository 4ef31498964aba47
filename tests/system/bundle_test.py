#!/usr/bin/env python3
"""Takes bundles from a running host, and looks at what is in them and what is not.

usage: bundle_test.py HOST MODULE [unittest arguments]
"""

import hashlib
import http.client
import io
import json
import pathlib
import re
import secrets
import signal
import subprocess
import sys
import tarfile
import tempfile
import time
import unittest

from local_host import PATIENCE, LocalHost
from permissions_test import LocalSocketConnection

# What takes nothing in its path and is in no bundle, beside the bundle itself.
NEVER = {"exportHistory", "getBundle", "getConsole", "getConsoleIcon", "getConsoleScript", "getConsoleStyle",
         "getDocumentation", "getMetrics", "getSession", "streamEvents"}
# What counts seconds as they pass.
COUNTING = {"getMachineReadiness"}
MOMENT = re.compile(rb'"\d{4}-\d\d-\d\dT[\d:.]+Z"')
FAILED_DISK, GONE_DISK, NAMED_VOLUME = "QV48021000A7", "TB2T7790315", "System"


class Bundle:
    """One, unpacked."""

    def __init__(self, packed):
        self.names, self.files = [], {}
        with tarfile.open(fileobj=io.BytesIO(packed), mode="r:gz") as archive:
            for member in archive:
                assert member.isfile(), member.name
                self.names.append(member.name)
                self.files[member.name] = archive.extractfile(member).read()
        self.manifest = self.value("manifest.json")

    def value(self, name):
        return json.loads(self.files[name])

    def operations(self):
        return {file["operation"] for file in self.manifest["files"]}


class BundleCase(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="mirn-")
        self.addCleanup(folder.cleanup)
        self.folder = pathlib.Path(folder.name)

    def launch(self, *arguments, folder=None, **environment):
        self.host = LocalHost(HOST, MODULE, folder or self.folder, ["--simulator-controls", *arguments],
                              **{"VEXL2_CLOCK_SPEED": "0", **environment})
        self.addCleanup(self.host.kill)
        self.host.await_serving()

    def get(self, target, token=None, **fields):
        """Status, fields and bytes of an answer."""
        connection = http.client.HTTPConnection("127.0.0.1", self.host.port, timeout=PATIENCE)
        try:
            connection.request("GET", target, headers={"Authorization": "Bearer " + (token or self.host.token()), **fields})
            answer = connection.getresponse()
            return answer.status, answer.headers, answer.read()
        finally:
            connection.close()

    def bundle(self, query=""):
        status, _, packed = self.get("/api/v1/bundle" + query)
        self.assertEqual(200, status, packed)
        return Bundle(packed)

    def token_command(self, *words):
        return subprocess.run([HOST, "token", *words, "--token-file", self.host.folder / "token"], check=True,
                              capture_output=True, text=True, timeout=PATIENCE).stdout

    def add_token(self, name, role):
        """Known to the host when this comes back."""
        token = re.search(r"mirn_\S+", self.token_command("add", name, role)).group()
        self.host.process.send_signal(signal.SIGHUP)
        self.await_that(lambda: self.get("/api/v1", token)[0] == 200)
        return token

    def await_that(self, holds):
        deadline = time.monotonic() + PATIENCE
        while not holds():
            self.assertLess(time.monotonic(), deadline)
            time.sleep(0.02)

    def ask(self, method, path, body=None):
        status, value = self.host.request(method, path, body)
        self.assertLess(status, 300, f"{method} {path}: {value}")
        return value

    def make_history(self):
        """Alarms that are open and have cleared, jobs that run and have ended, and their history."""
        disks = {disk["serialNumber"]: disk["id"] for disk in self.ask("GET", "mirn/enddevices")}
        volume = next(each for each in self.ask("GET", "mirn/volumes") if each["name"] == NAMED_VOLUME)
        self.ask("PUT", f"mirn/volumes/{volume['id']}/verify", {"action": "START", "repair": True})
        self.await_that(lambda: self.ask("GET", "jobs")["items"])
        self.ask("POST", "simulator/advance-clock", {"milliseconds": 1000})
        self.ask("PUT", f"mirn/volumes/{volume['id']}/verify", {"action": "CANCEL", "repair": True})
        self.ask("POST", "simulator/fail-disk", {"disk": FAILED_DISK})
        self.ask("POST", "mirn/rescan")
        self.await_that(lambda: self.ask("GET", "alarms")["items"])
        self.await_that(lambda: self.ask("GET", "jobs?state=ended")["items"])
        return disks, volume


class Contents(BundleCase):
    def test_every_read_of_the_document_is_in_it(self):
        self.launch()
        bundle = self.bundle()
        told = bundle.operations() | {each["operation"] for each in bundle.manifest["leftOut"]}
        paths = json.loads(self.get("/openapi.json")[2])["paths"]
        reads = {item["get"]["operationId"]: path for path, item in paths.items() if "get" in item}
        self.assertGreater(len(reads), 30)
        self.assertEqual(set(), set(reads) - told)
        plain = {operation for operation, path in reads.items() if "{" not in path}
        self.assertEqual(NEVER, plain - bundle.operations())
        by_object = {"getRaid", "listRaidControllers", "listControllerDevices", "listControllerArrays", "listControllerPorts",
                     "listControllerVolumes", "listArrayDevices", "listArrayVolumes", "listActions"}
        self.assertEqual(by_object, by_object & bundle.operations())

    def test_it_has_what_the_reads_answer_byte_for_byte(self):
        self.launch()
        self.make_history()
        reader = self.add_token("reader", "observe")
        bundle = self.bundle()
        self.assertEqual(sorted(bundle.names), sorted([each["name"] for each in bundle.manifest["files"] if each["name"]] +
                                                      ["manifest.json"]))
        self.assertEqual(len(bundle.names), len(set(bundle.names)))
        self.assertEqual("manifest.json", bundle.names[-1])
        withheld = {each["operation"] for each in bundle.manifest["withheld"]}
        compared = 0
        for file in bundle.manifest["files"]:
            status, fields, body = self.get(file["target"], self.host.token() if "simulator" in file["target"] else reader)
            self.assertEqual(status, file["status"], file["target"])
            if not file["name"]:
                self.assertEqual((b"", None, 0), (body, file["mediaType"], file["bytes"]))
                continue
            self.assertEqual(fields["Content-Type"], file["mediaType"])
            self.assertEqual(file["bytes"], len(bundle.files[file["name"]]))
            if file["operation"] in COUNTING | withheld:
                continue
            recorded = bundle.files[file["name"]]
            if "/mirn/" not in file["target"]:  # some tell when they were asked
                body, recorded = (MOMENT.sub(b'"then"', text) for text in (body, recorded))
            self.assertEqual(body, recorded, file["target"])
            compared += 1
        self.assertGreater(compared, 60)

    def test_files_stand_by_their_paths(self):
        self.launch()
        _, volume = self.make_history()
        files = self.bundle().files
        raid = json.loads(files["api/v1/mirn/raids.json"])[0]["raidId"]
        array = volume["arrayId"]
        for name in ("openapi.json", "api/v1.json", "api/v1/mirn/volumes.json", "api/v1/mirn/enddevices.json",
                     "api/v1/mirn/events.json", f"api/v1/mirn/raids/{raid}.json", f"api/v1/mirn/arrays/{array}/volumes.json",
                     "api/v1/health.json", "api/v1/alarms.json", "api/v1/alarms.cleared.json", "api/v1/jobs.json",
                     "api/v1/jobs.ended.json", "api/v1/jobs/statistics.json", "api/v1/history.json",
                     f"api/v1/actions/volume/{volume['id']}.json", "api/v1/actions/service/service.json"):
            self.assertIn(name, files)
            self.assertIsNotNone(json.loads(files[name]))
        self.assertEqual(["verify"], [job["kind"] for job in json.loads(files["api/v1/jobs.ended.json"])["items"]])
        self.assertTrue(json.loads(files["api/v1/alarms.json"])["items"])
        self.assertTrue(json.loads(files["api/v1/mirn/events.json"]))
        kinds = {entry["kind"] for entry in json.loads(files["api/v1/history.json"])["items"]}
        self.assertEqual({"event", "job", "alarm"}, kinds)

    def test_the_manifest_tells_of_what_it_is(self):
        self.launch("--max-kept", "4096")
        manifest = self.bundle().manifest
        health = self.ask("GET", "health")
        service = json.loads(self.get("/api/v1")[2])
        self.assertEqual(1, manifest["format"])
        self.assertEqual(health["position"], manifest["position"])
        self.assertEqual(manifest["position"], manifest["endPosition"])
        self.assertEqual((False, 1, None), (manifest["moved"], manifest["tries"], manifest["mask"]))
        self.assertEqual({"name": service["library"]["name"], "simulated": True}, manifest["library"])
        self.assertEqual(service["name"], manifest["plugin"]["name"])
        self.assertEqual(".".join(str(service["version"][part]) for part in ("major", "minor", "patch", "build")),
                         manifest["plugin"]["version"])
        version = subprocess.run([HOST, "--version"], check=True, capture_output=True, text=True).stdout
        self.assertIn(manifest["host"]["version"], version)
        self.assertEqual(4096, manifest["configuration"]["max-kept"])
        self.assertIs(True, manifest["configuration"]["simulator-controls"])
        self.assertLess(abs(time.time() - time.mktime(time.strptime(manifest["madeAt"][:19], "%Y-%m-%dT%H:%M:%S"))
                            + time.timezone), 60)

    def test_other_programs_read_it(self):
        self.launch()
        status, fields, packed = self.get("/api/v1/bundle")
        self.assertEqual((200, "application/gzip"), (status, fields["Content-Type"]))
        self.assertRegex(fields["Content-Disposition"], r'^attachment; filename="mirn-bundle-\d{8}T\d{6}Z\.tar\.gz"$')
        file = self.folder / "bundle.tar.gz"
        file.write_bytes(packed)
        listed = subprocess.run(["tar", "-tzf", file], check=True, capture_output=True, text=True)
        self.assertEqual("", listed.stderr)
        self.assertEqual(Bundle(packed).names, listed.stdout.splitlines())
        for name in listed.stdout.splitlines():
            self.assertNotIn("..", name)
            self.assertRegex(name, r"^[A-Za-z0-9][A-Za-z0-9/._%-]*$")

    def test_without_a_history_the_refusals_are_in_it(self):
        self.launch("--history", "off")
        bundle = self.bundle()
        statuses = {file["name"]: file["status"] for file in bundle.manifest["files"]}
        for name in ("api/v1/history.json", "api/v1/alarms.cleared.json", "api/v1/jobs.ended.json"):
            self.assertEqual(422, statuses[name])
            self.assertEqual(422, bundle.value(name)["status"])
        self.assertEqual(200, statuses["api/v1/alarms.json"])


class Asking(BundleCase):
    def test_it_is_for_who_administers(self):
        self.launch()
        for role in ("observe", "operate"):
            self.assertEqual(403, self.get("/api/v1/bundle", self.add_token(role, role))[0])
        self.assertEqual(401, self.get("/api/v1/bundle", "mirn_" + "x" * 43)[0])

    def test_other_words_are_refused(self):
        self.launch()
        for query in ("?colour=red", "?mask=maybe", "?mask=", "?mask=true&mask=true", "?mask=TRUE"):
            self.assertEqual(400, self.get("/api/v1/bundle" + query)[0], query)


class Secrets(BundleCase):
    """Marks stand wherever a secret could come from."""

    def mark(self, what):
        """A text that is nowhere else."""
        self.marks[what] = f"leak{len(self.marks):02}x{secrets.token_hex(8)}"
        return self.marks[what]

    def found_in(self, *contents):
        """What of the marks stands there."""
        return {what for what, mark in self.marks.items() if any(mark.encode() in content for content in contents)}

    def plant_at_the_start(self):
        state = self.folder / self.mark("a folder of the host's files")
        history = self.folder / self.mark("the folder of the history")
        state.mkdir()
        history.mkdir()
        configuration = state / "host.conf"
        configuration.write_text(f"# {self.mark('a comment of the configuration')}\n"
                                 f"server-name = {self.mark('a text of the configuration')}\n"
                                 f"history = {history / 'history.db'}\n" + self.marked_receivers(state))
        self.launch("--config", configuration, "--server-name", self.mark("the command line"),
                    "--unix-socket", state / "host.sock", folder=state,
                    **{"MIRN_SECRET": self.mark("the environment"), "PASSWORD": self.mark("a password in the environment")})

    def marked_receivers(self, folder):
        """The lines of a configuration that tell of alarms: to nobody who would listen, and by a command that fails."""
        secret = folder / self.mark("the name of a webhook's secret file")
        secret.write_text(self.mark("a webhook's secret") + "\n")
        secret.chmod(0o600)
        user, password, path, key = (self.mark(f"the {part} of a webhook's URL") for part in ("user", "password", "path", "query"))
        return (f"webhook = http://{user}:{password}@127.0.0.1:1/{path}?key={key} secret={secret}\n"
                f"notify-command = /bin/false --password {self.mark('an argument of the notification command')}\n")

    def plant_tokens(self):
        """Those that the host makes are marks themselves."""
        token = self.add_token("reader", "observe")
        local = LocalSocketConnection(self.host.folder / "host.sock")
        local.request("POST", "/api/v1/session/codes", "{}", {"Content-Type": "application/json"})
        code = json.loads(local.getresponse().read())["code"]
        local.close()
        status, session = self.host.request("POST", "session", {"code": code})
        self.assertEqual(201, status)
        self.assertEqual(200, self.get("/api/v1", session["token"])[0])
        self.marks.update({"the first token": self.host.token(), "another token": token, "a code": code,
                           "a session": session["token"]})
        for what in ("the first token", "another token", "a session"):
            self.marks["the hash of " + what] = hashlib.sha256(self.marks[what].encode()).hexdigest()

    def plant_in_requests(self):
        self.assertEqual(401, self.get("/api/v1/health", "mirn_" + self.mark("a wrong token") + "x" * 20)[0])
        self.assertEqual(401, self.get("/api/v1/health?access_token=mirn_" + self.mark("a wrong token of a URL") + "x" * 20,
                                       Authorization="")[0])
        self.assertEqual(400, self.get("/api/v1/mirn/volumes?dryRun=" + self.mark("a query"))[0])
        self.assertEqual(400, self.get("/api/v1/jobs?kind2=" + self.mark("the query of a refusal"))[0])
        self.assertEqual(404, self.get("/api/v1/" + self.mark("a path"))[0])
        fields = {name: self.mark("the field " + name) for name in ("User-Agent", "Cookie", "Referer", "X-Api-Key")}
        self.assertEqual(200, self.get("/api/v1/health", **fields)[0])
        self.assertEqual(400, self.host.request("PUT", "mirn/config", {"locate_timeout": self.mark("a refused body")})[0])
        self.assertEqual(404, self.host.request("POST", "simulator/fail-disk",
                                                {"disk": self.mark("what a body names")})[0])
        self.assertEqual(404, self.host.request("POST", f"alarms/{self.mark('what a path names')}/acknowledge", {})[0])
        self.host.request("PUT", "mirn/volumes/1/name", {"name": "x", self.mark("a member of a body"): "y"})

    def test_no_bundle_has_one(self):
        self.marks = {}
        self.plant_at_the_start()
        self.plant_tokens()
        self.plant_in_requests()
        self.make_history()
        self.await_that(lambda: "command /bin/false" in json.dumps(self.ask("GET", "history?kind=service")))
        self.assertGreaterEqual(len(self.marks), 27)
        audit = self.get("/api/v1/history?kind=audit&limit=1000")[2]
        self.assertLessEqual({"what a body names", "what a path names"}, self.found_in(audit), "what is looked for is found")
        for query in ("", "?mask=true"):
            bundle = self.bundle(query)
            names = "\n".join(bundle.names).encode()
            self.assertEqual(set(), self.found_in(names, *bundle.files.values()), query)
            self.assertNotIn(b'"audit"', bundle.files["api/v1/history.json"])
            self.assertIn(b'"alarm"', bundle.files["api/v1/history.json"])
            self.assertIn(b"command /bin/false", bundle.files["api/v1/history.json"], "the receivers are told of")


def texts_of(value):
    """All texts of a value, in order."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, (dict, list)):
        for each in value.values() if isinstance(value, dict) else value:
            yield from texts_of(each)


class Masks(BundleCase):
    LISTS = ("raids", "controllers", "arrays", "enddevices", "ports", "volumes", "state", "events")

    def hardware(self, bundle):
        """The serial numbers and ids that a bundle without a mask tells."""
        disks = bundle.value("api/v1/mirn/enddevices.json")
        ids = {each.get("id") or each.get("raidId") for name in self.LISTS[:6]
               for each in bundle.value(f"api/v1/mirn/{name}.json")}
        return {disk["serialNumber"] for disk in disks if disk["serialNumber"]} | ids

    def replaced(self, plain, masked):
        """What stands for what, of the lists of the plug-in."""
        found = {}
        for name in self.LISTS:
            of_plain, of_masked = (list(texts_of(each.value(f"api/v1/mirn/{name}.json"))) for each in (plain, masked))
            self.assertEqual(len(of_plain), len(of_masked))
            for text, instead in zip(of_plain, of_masked):
                self.assertEqual(instead, found.setdefault(text, instead), text)
        self.assertEqual(len(found), len(set(found.values())))
        return found

    def test_nothing_tells_which_hardware_it_is(self):
        self.launch()
        self.make_history()
        self.ask("POST", "simulator/pull-disk", {"disk": GONE_DISK})
        self.ask("POST", "mirn/rescan")
        self.await_that(lambda: GONE_DISK in json.dumps(self.ask("GET", "history")))
        plain, masked = self.bundle(), self.bundle("?mask=true")
        hardware = self.hardware(plain) | {GONE_DISK}
        self.assertGreater(len(hardware), 30)
        for name, content in [*masked.files.items(), *((name, name.encode()) for name in masked.names)]:
            for text in hardware:
                self.assertIsNone(re.search(rb"(?<![0-9])" + re.escape(text.encode()) + rb"(?![0-9])", content),
                                  f"{text} in {name}")
        self.assertEqual(["serialNumber", "id"], masked.manifest["mask"]["replaced"])
        told = b"".join(plain.files.values())
        self.assertEqual([], [text for text in hardware if text.encode() not in told], "nothing was looked for")

    def test_what_refers_to_each_other_still_does(self):
        self.launch()
        self.make_history()
        plain, masked = self.bundle("?mask=false"), self.bundle("?mask=true")
        replaced = self.replaced(plain, masked)
        hardware = self.hardware(plain)
        self.assertEqual(set(), {text for text in hardware if replaced[text] == text})
        for text, instead in replaced.items():
            if not any(each in text for each in hardware):
                self.assertEqual(text, instead)
        names = {re.sub(r"\d{10,20}", lambda found: replaced[found.group()], name) for name in plain.names}
        self.assertEqual(names, set(masked.names))
        volumes, alarms = masked.value("api/v1/mirn/volumes.json"), masked.value("api/v1/alarms.json")["items"]
        at_risk = {each["id"] for alarm in alarms for each in alarm["atRisk"]}
        self.assertTrue(at_risk)
        self.assertLessEqual(at_risk, {volume["id"] for volume in volumes})
        for alarm in alarms:
            self.assertTrue(alarm["id"].endswith(alarm["object"]["id"] or ""))

    def test_masks_stay_for_as_long_as_the_host_runs(self):
        self.launch()
        lists = [self.bundle("?mask=true").files["api/v1/mirn/enddevices.json"] for _ in range(2)]
        self.assertEqual(lists[0], lists[1])
        self.assertEqual(0, self.host.stop())
        self.launch()
        self.assertNotEqual(lists[0], self.bundle("?mask=true").files["api/v1/mirn/enddevices.json"])


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip())
    HOST, MODULE = sys.argv[1], pathlib.Path(sys.argv[2])
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]])
