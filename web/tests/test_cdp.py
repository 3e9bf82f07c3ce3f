"""The DevTools driver's own parts, without a browser: WebSocket framing, the protocol pump,
PNG reading and the page server."""

import json
import os
import socket
import struct
import sys
import threading
import unittest
import urllib.error
import urllib.request
import zlib
from unittest import mock

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import cdp  # noqa: E402


def server_frame(opcode, payload, fin=True):
    """A frame as a server sends it: unmasked."""
    frame = cdp.encode_frame(opcode, payload, mask_key=b"")
    return frame if fin else bytes([frame[0] & 0x7F]) + frame[1:]


class FramingTest(unittest.TestCase):
    def test_encoding_matches_the_rfc_examples(self):
        cases = [
            (dict(opcode=1, payload=b"Hello", mask_key=b""), bytes.fromhex("810548656c6c6f")),
            (dict(opcode=1, payload=b"Hello", mask_key=bytes.fromhex("37fa213d")),
             bytes.fromhex("818537fa213d7f9f4d5158")),
        ]
        for args, want in cases:
            self.assertEqual(cdp.encode_frame(**args), want)
        # Length forms: 7 bits up to 125, then 16 bits, then 64 bits.
        for n, head in [(125, bytes([0x82, 125])), (126, bytes([0x82, 126, 0, 126])),
                        (65535, bytes([0x82, 126, 0xFF, 0xFF])),
                        (65536, bytes([0x82, 127]) + struct.pack(">Q", 65536))]:
            frame = cdp.encode_frame(2, b"x" * n, mask_key=b"")
            self.assertEqual(frame[:len(head)], head, n)
            self.assertEqual(len(frame), len(head) + n, n)

    def setUp(self):
        self.server, client = socket.socketpair()
        self.server.settimeout(5)
        self.ws = cdp.WebSocket(client)

    def tearDown(self):
        self.server.close()
        self.ws.sock.close()

    def test_messages_of_every_length_form_arrive_whole(self):
        for n in (0, 125, 126, 65535, 65536, 300000):
            text = ("abcdefghij" * (n // 10 + 1))[:n]
            data = server_frame(1, text.encode())
            threading.Thread(target=self.server.sendall, args=(data,)).start()
            self.assertEqual(self.ws.recv(5), text, n)

    def test_fragments_join_and_a_ping_between_them_is_answered(self):
        self.server.sendall(server_frame(1, b"Hel", fin=False) + server_frame(9, b"hi") +
                            server_frame(0, b"lo"))
        self.assertEqual(self.ws.recv(5), "Hello")
        pong = self.server.recv(100)
        self.assertEqual(pong[0], 0x8A)
        self.assertEqual(pong[1], 0x80 | 2)  # masked, two bytes
        key = pong[2:6]
        self.assertEqual(bytes(b ^ key[i % 4] for i, b in enumerate(pong[6:8])), b"hi")

    def test_a_timeout_inside_a_frame_loses_nothing(self):
        data = server_frame(1, b"x" * 1000)
        self.server.sendall(data[:3])
        self.assertIsNone(self.ws.recv(0.05))
        self.server.sendall(data[3:500])
        self.assertIsNone(self.ws.recv(0.05))
        self.server.sendall(data[500:] + server_frame(1, b"next"))
        self.assertEqual(self.ws.recv(5), "x" * 1000)
        self.assertEqual(self.ws.recv(5), "next")

    def test_a_close_from_the_browser_is_an_error_not_a_hang(self):
        self.server.sendall(server_frame(8, b""))
        with self.assertRaises(cdp.CdpError):
            self.ws.recv(5)


class FakeDevTools(threading.Thread):
    """Answers each command; before the answer it sends the events queued for that method."""

    def __init__(self, sock, events_before):
        super().__init__(daemon=True)
        self.ws = cdp.WebSocket(sock)
        self.events_before = events_before
        self.methods = []

    def send(self, msg):
        self.ws.sock.sendall(server_frame(1, json.dumps(msg).encode()))

    def run(self):
        try:
            while True:
                msg = json.loads(self.ws.recv(10))
                self.methods.append(msg["method"])
                for ev in self.events_before.pop(msg["method"], []):
                    self.send(ev)
                if msg["method"] == "Bad.method":
                    self.send({"id": msg["id"], "error": {"message": "no such method"}})
                else:
                    self.send({"id": msg["id"], "result": {"echo": msg["method"]}})
        except (cdp.CdpError, TypeError, OSError):
            pass


def console(kind, *values):
    return {"method": "Runtime.consoleAPICalled",
            "params": {"type": kind, "args": [{"type": "string", "value": v} for v in values]}}


class PageProtocolTest(unittest.TestCase):
    def test_events_around_commands_are_kept_and_errors_collected(self):
        server, client = socket.socketpair()
        events = {
            "Page.navigate": [console("log", "sdl:", "2.26.5"), console("error", "boom"),
                              {"method": "Page.loadEventFired", "params": {}}],
            "Input.dispatchTouchEvent": [
                {"method": "Runtime.exceptionThrown",
                 "params": {"exceptionDetails": {"text": "Uncaught", "exception": {"description": "ReferenceError: x"}}}},
                {"method": "Log.entryAdded", "params": {"entry": {"level": "error", "text": "404", "url": "/a.js"}}},
                {"method": "Log.entryAdded", "params": {"entry": {"level": "warning", "text": "slow"}}},
                console("log", "event: finger-down id=0"),
            ],
        }
        fake = FakeDevTools(server, events)
        fake.start()
        page = cdp.Page(cdp.WebSocket(client))
        page.open("http://127.0.0.1/x", 844, 390, dpr=3, mobile=True, timeout=5)
        page.tap(10, 20, hold=0)
        self.assertEqual(page.wait_console(r"^event: finger-down", timeout=5), "event: finger-down id=0")
        self.assertEqual(page.console[:2], [("log", "sdl: 2.26.5"), ("error", "boom")])
        self.assertEqual(page.errors, ["boom", "ReferenceError: x", "404 /a.js"])
        self.assertEqual(fake.methods[:3], ["Page.enable", "Runtime.enable", "Log.enable"])
        self.assertIn("Emulation.setDeviceMetricsOverride", fake.methods)
        self.assertEqual(fake.methods.count("Input.dispatchTouchEvent"), 2)  # start and end
        with self.assertRaisesRegex(cdp.CdpError, "no such method"):
            page.call("Bad.method", timeout=5)
        with self.assertRaises(cdp.CdpError):
            page.wait_console("never printed", timeout=0.1)
        client.close()
        server.close()

    def test_touch_events_name_the_fingers_as_chromium_expects(self):
        page = cdp.Page.__new__(cdp.Page)
        page.touch_points, sent = {}, []
        page.call = lambda method, params=None, timeout=30: sent.append(params)
        page.touch_down(0, 10, 20)
        page.touch_down(1, 30, 40)
        page.touch_move(0, 12, 22)
        page.touch_up(1)
        page.touch_up(1)  # already up: nothing to send
        page.touch_up(0)
        self.assertEqual([(p["type"], [(t["id"], t["x"]) for t in p["touchPoints"]]) for p in sent], [
            ("touchStart", [(0, 10)]),
            ("touchStart", [(0, 10), (1, 30)]),
            ("touchMove", [(0, 12), (1, 30)]),
            ("touchEnd", [(1, 30)]),
            ("touchEnd", [(0, 12)]),
        ])


def make_png(rows, channels, filters):
    """An 8-bit PNG whose row y uses filter filters[y]: written independently of the reader."""
    height, width = len(rows), len(rows[0])
    raw, prev = b"", bytes(width * channels)
    for y, row in enumerate(rows):
        line = bytes(v for px in row for v in px[:channels])
        out = bytearray()
        for i, x in enumerate(line):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            f = filters[y]
            if f == 0:
                pred = 0
            elif f == 1:
                pred = a
            elif f == 2:
                pred = b
            elif f == 3:
                pred = (a + b) // 2
            else:
                p = a + b - c
                pred = min((abs(p - a), 0, a), (abs(p - b), 1, b), (abs(p - c), 2, c))[2]
            out.append((x - pred) % 256)
        raw += bytes([filters[y]]) + bytes(out)
        prev = line

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    colour = 6 if channels == 4 else 2
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class PngTest(unittest.TestCase):
    def test_every_filter_in_rgb_and_rgba(self):
        # Values that wrap around and tie the Paeth predictor.
        rows = [[((x * 37 + y * 91) % 256, (x * y * 13) % 256, (255 - x * 29) % 256, (y * 50 + x) % 256)
                 for x in range(7)] for y in range(10)]
        for channels in (3, 4):
            png = make_png(rows, channels, [0, 1, 2, 3, 4, 4, 3, 2, 1, 0])
            w, h, got = cdp.read_png(png)
            want = [[px[:3] + ((px[3],) if channels == 4 else (255,)) for px in row] for row in rows]
            self.assertEqual((w, h), (7, 10))
            self.assertEqual(got, want, f"{channels} channels")
        # Paeth with the up and up-left guesses equally near: up wins.
        tie = [[(10, 10, 10), (30, 30, 30)], [(0, 0, 0), (99, 99, 99)]]
        self.assertEqual(cdp.read_png(make_png(tie, 3, [0, 4]))[2][1][1], (99, 99, 99, 255))

    def test_damaged_input_is_refused(self):
        good = make_png([[(1, 2, 3)]], 3, [0])
        with self.assertRaises(ValueError):
            cdp.read_png(b"GIF89a" + good[6:])
        with self.assertRaisesRegex(ValueError, "filter"):
            cdp.read_png(make_png([[(1, 2, 3)]], 3, [7]))


class ServerAndLaunchTest(unittest.TestCase):
    def test_serves_wasm_with_its_type_and_no_caching(self):
        import tempfile
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "game.wasm"), "wb") as f:
                f.write(b"\0asm")
            with cdp.StaticServer(d) as server:
                self.assertTrue(server.url("game.wasm").startswith("http://127.0.0.1:"))
                with urllib.request.urlopen(server.url("game.wasm")) as r:
                    self.assertEqual(r.headers["Content-Type"], "application/wasm")
                    self.assertEqual(r.headers["Cache-Control"], "no-store")
                    self.assertEqual(r.read(), b"\0asm")
                with self.assertRaises(urllib.error.HTTPError):
                    urllib.request.urlopen(server.url("missing.js"))

    def test_sandbox_is_dropped_only_for_root(self):
        for euid, want in ((0, True), (1000, False)):
            with mock.patch("os.geteuid", return_value=euid):
                self.assertEqual("--no-sandbox" in cdp.chromium_args("/x", 10, 10), want, euid)

    def test_key_codes(self):
        for key, want in ((" ", ("Space", 32, " ")), ("a", ("KeyA", 65, "a")), ("7", ("Digit7", 55, "7")),
                          ("ArrowUp", ("ArrowUp", 38, "")), ("F11", ("F11", 122, "")),
                          ("Enter", ("Enter", 13, "\r"))):
            _, code, vk, text = cdp.key_info(key)
            self.assertEqual((code, vk, text), want, key)
        with self.assertRaises(ValueError):
            cdp.key_info("Hyper")


if __name__ == "__main__":
    unittest.main()
