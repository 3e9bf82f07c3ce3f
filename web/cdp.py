#!/usr/bin/env python3
"""Drives headless Chromium through its DevTools protocol, with the standard library only.

    with StaticServer("build/web-smoke") as server, Browser() as browser:
        page = browser.page
        page.open(server.url("index.html"), 844, 390, dpr=3, mobile=True)
        page.wait_console(r"^smoke: ")
        page.tap(422, 195)
        page.screenshot("phone.png")
        assert not page.errors

Command line: python3 web/cdp.py --serve DIR [--size WxH] [--dpr N] [--mobile]
[--wait REGEX] [--screenshot FILE] [PAGE]; prints the console, exits 1 on a page error.
"""

import argparse
import base64
import functools
import hashlib
import http.server
import json
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib


class CdpError(RuntimeError):
    pass


# --- WebSocket client (RFC 6455), just what the DevTools endpoint needs --------------------

def encode_frame(opcode, payload, mask_key=None):
    """One final frame; clients must mask what they send."""
    if mask_key is None:
        mask_key = os.urandom(4)
    head = bytes([0x80 | opcode])
    n = len(payload)
    mask_bit = 0x80 if mask_key else 0
    if n < 126:
        head += bytes([mask_bit | n])
    elif n < 1 << 16:
        head += bytes([mask_bit | 126]) + struct.pack(">H", n)
    else:
        head += bytes([mask_bit | 127]) + struct.pack(">Q", n)
    if not mask_key:
        return head + payload
    masked = bytes(b ^ mask_key[i % 4] for i, b in enumerate(payload))
    return head + mask_key + masked


class WebSocket:
    def __init__(self, sock):
        self.sock = sock
        self.buffer = b""
        self.fragments = []
        self.fragment_opcode = None

    @classmethod
    def connect(cls, url, timeout=10):
        m = re.match(r"ws://([^/:]+):(\d+)(/.*)", url)
        if not m:
            raise CdpError("not a ws:// address: " + url)
        host, port, path = m.group(1), int(m.group(2)), m.group(3)
        sock = socket.create_connection((host, port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        sock.sendall((f"GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\nUpgrade: websocket\r\n"
                      f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                      "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        ws = cls(sock)
        head = ws._read_until(b"\r\n\r\n").decode("latin-1")
        if not head.startswith("HTTP/1.1 101"):
            raise CdpError("WebSocket refused: " + head.splitlines()[0])
        accept = base64.b64encode(hashlib.sha1(
            (key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11").encode()).digest()).decode()
        if accept.lower() not in head.lower():
            raise CdpError("WebSocket handshake answered with the wrong key")
        return ws

    def _fill(self, n, deadline=None):
        # Only ever appends: a timeout leaves a half-read frame whole for the next call.
        while len(self.buffer) < n:
            if deadline is not None:
                left = deadline - time.monotonic()
                if left <= 0:
                    raise socket.timeout()
                self.sock.settimeout(left)
            chunk = self.sock.recv(max(65536, n - len(self.buffer)))
            if not chunk:
                raise CdpError("connection closed by the browser")
            self.buffer += chunk

    def _frame(self, deadline):
        """(fin, opcode, payload) of the next frame, taken from the stream once it is all there."""
        self._fill(2, deadline)
        b0, b1 = self.buffer[0], self.buffer[1]
        n, pos = b1 & 0x7F, 2
        if n == 126:
            self._fill(4, deadline)
            n, pos = struct.unpack(">H", self.buffer[2:4])[0], 4
        elif n == 127:
            self._fill(10, deadline)
            n, pos = struct.unpack(">Q", self.buffer[2:10])[0], 10
        mask = None
        if b1 & 0x80:
            self._fill(pos + 4, deadline)
            mask, pos = self.buffer[pos:pos + 4], pos + 4
        self._fill(pos + n, deadline)
        payload, self.buffer = self.buffer[pos:pos + n], self.buffer[pos + n:]
        if mask:
            payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        return b0 & 0x80, b0 & 0x0F, payload

    def _read_until(self, marker):
        while marker not in self.buffer:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise CdpError("connection closed during the handshake")
            self.buffer += chunk
        i = self.buffer.index(marker) + len(marker)
        out, self.buffer = self.buffer[:i], self.buffer[i:]
        return out

    def send_text(self, text):
        self.sock.sendall(encode_frame(0x1, text.encode()))

    def recv(self, timeout):
        """The next whole text message, or None when none came within timeout seconds."""
        deadline = time.monotonic() + max(timeout, 0.0)
        try:
            while True:
                fin, opcode, payload = self._frame(deadline)
                if opcode == 0x9:  # ping: answer, and go on waiting
                    self.sock.sendall(encode_frame(0xA, payload))
                    continue
                if opcode == 0xA:
                    continue
                if opcode == 0x8:
                    raise CdpError("the browser closed the connection")
                if opcode in (0x1, 0x2):
                    self.fragments, self.fragment_opcode = [payload], opcode
                elif opcode == 0x0 and self.fragment_opcode is not None:
                    self.fragments.append(payload)
                else:
                    raise CdpError(f"unexpected WebSocket frame {opcode:#x}")
                if fin:
                    data = b"".join(self.fragments)
                    self.fragments, self.fragment_opcode = [], None
                    return data.decode()
        except socket.timeout:
            return None

    def close(self):
        try:
            self.sock.sendall(encode_frame(0x8, b""))
        except OSError:
            pass
        self.sock.close()


# --- PNG reading, to look at screenshots without other packages ----------------------------

def read_png(data):
    """(width, height, rows) of an 8-bit RGB or RGBA PNG; rows are lists of (r, g, b, a)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + n
    if header is None:
        raise ValueError("PNG without a header")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"unsupported PNG: depth {depth}, colour type {colour}, interlace {interlace}")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + pred) & 0xFF
            elif kind != 0:
                raise ValueError(f"bad PNG filter {kind} in row {y}")
        px = [tuple(line[i:i + channels]) + ((255,) if channels == 3 else ())
              for i in range(0, stride, channels)]
        rows.append(px)
        prev = line
    return width, height, rows


# --- a static file server for the page -----------------------------------------------------

class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json", ".data": "application/octet-stream"}

    def end_headers(self):
        # A rebuilt page must reach the next test run, not the browser's cache.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


class StaticServer:
    """Serves a folder on 127.0.0.1 (port chosen by the system unless given)."""

    def __init__(self, folder, host="127.0.0.1", port=0):
        handler = functools.partial(_QuietHandler, directory=str(folder))
        self.httpd = http.server.ThreadingHTTPServer((host, port), handler)
        self.httpd.daemon_threads = True
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    @property
    def port(self):
        return self.httpd.server_address[1]

    def url(self, path=""):
        return f"http://{self.httpd.server_address[0]}:{self.port}/{path.lstrip('/')}"

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()


# --- the browser and its page --------------------------------------------------------------

# DOM key name -> (code, Windows virtual key code), for the keys a game uses.
_KEYS = {
    " ": ("Space", 32), "Enter": ("Enter", 13), "Escape": ("Escape", 27), "Tab": ("Tab", 9),
    "Backspace": ("Backspace", 8), "ArrowLeft": ("ArrowLeft", 37), "ArrowUp": ("ArrowUp", 38),
    "ArrowRight": ("ArrowRight", 39), "ArrowDown": ("ArrowDown", 40), "Shift": ("ShiftLeft", 16),
    "Control": ("ControlLeft", 17), "Alt": ("AltLeft", 18),
    **{f"F{i}": (f"F{i}", 111 + i) for i in range(1, 13)},
}


def key_info(key):
    """(key, code, keyCode, text) for a DOM key name: "a", "7", " ", "Enter", "ArrowUp", "F11"."""
    if key in _KEYS:
        code, vk = _KEYS[key]
        return key, code, vk, (key if key == " " else "\r" if key == "Enter" else "")
    if len(key) == 1 and key.isalnum():
        code = ("Key" + key.upper()) if key.isalpha() else ("Digit" + key)
        return key, code, ord(key.upper()), key
    raise ValueError(f"no key code known for {key!r}")


class Page:
    def __init__(self, ws):
        self.ws = ws
        self.next_id = 0
        self.console = []   # (kind, text) in arrival order
        self.errors = []    # texts of exceptions, console errors and failed loads
        self.events = []    # other protocol events not yet looked at: (method, params)
        self.touch_points = {}
        for domain in ("Page", "Runtime", "Log"):
            self.call(domain + ".enable")

    # protocol plumbing

    def _handle(self, msg):
        method, params = msg.get("method"), msg.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(_remote_text(a) for a in params.get("args", []))
            self.console.append((params.get("type", "log"), text))
            if params.get("type") in ("error", "assert"):
                self.errors.append(text)
        elif method == "Runtime.exceptionThrown":
            d = params.get("exceptionDetails", {})
            exc = d.get("exception", {})
            self.errors.append(exc.get("description") or d.get("text", "exception"))
        elif method == "Log.entryAdded":
            entry = params.get("entry", {})
            if entry.get("level") == "error":
                self.errors.append(f"{entry.get('text', '')} {entry.get('url', '')}".strip())
        else:
            self.events.append((method, params))

    def pump(self, seconds):
        """Reads events for the given time."""
        end = time.monotonic() + seconds
        while (left := end - time.monotonic()) > 0:
            raw = self.ws.recv(left)
            if raw is not None:
                self._handle(json.loads(raw))

    def call(self, method, params=None, timeout=30):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send_text(json.dumps({"id": my_id, "method": method, "params": params or {}}))
        end = time.monotonic() + timeout
        while (left := end - time.monotonic()) > 0:
            raw = self.ws.recv(left)
            if raw is None:
                break
            msg = json.loads(raw)
            if msg.get("id") == my_id:
                if "error" in msg:
                    raise CdpError(f"{method}: {msg['error'].get('message')}")
                return msg.get("result", {})
            self._handle(msg)
        raise CdpError(f"{method}: no answer within {timeout} s")

    def _wait(self, find, timeout, what):
        """Reads events until find() returns something other than None."""
        end = time.monotonic() + timeout
        while (found := find()) is None:
            left = end - time.monotonic()
            if left <= 0:
                raise CdpError(f"no {what} within {timeout} s")
            raw = self.ws.recv(left)
            if raw is not None:
                self._handle(json.loads(raw))
        return found

    def wait_event(self, method, timeout=30):
        def find():
            for i, (m, params) in enumerate(self.events):
                if m == method:
                    del self.events[i]
                    return params
            return None
        return self._wait(find, timeout, method)

    def wait_console(self, pattern, timeout=60, start=0):
        """The first console text from index start on that matches pattern (a regex)."""
        rx = re.compile(pattern)
        return self._wait(lambda: next((t for _, t in self.console[start:] if rx.search(t)), None),
                          timeout, f"console line matching {pattern!r}")

    # what a test does

    def open(self, url, width=1280, height=720, dpr=1.0, mobile=False, touch=None, timeout=60):
        """Sets the viewport (CSS pixels) and device pixel ratio, then loads url."""
        self.set_viewport(width, height, dpr, mobile, touch)
        self.events.clear()
        self.call("Page.navigate", {"url": url})
        self.wait_event("Page.loadEventFired", timeout)

    def set_viewport(self, width, height, dpr=1.0, mobile=False, touch=None):
        landscape = width >= height
        self.call("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": dpr, "mobile": mobile,
            "screenWidth": width, "screenHeight": height,
            "screenOrientation": {"type": "landscapePrimary" if landscape else "portraitPrimary",
                                  "angle": 90 if landscape and mobile else 0}})
        touch = mobile if touch is None else touch
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 10 if touch else 1})

    def reload(self, timeout=60):
        self.events.clear()
        self.call("Page.reload", {"ignoreCache": True})
        self.wait_event("Page.loadEventFired", timeout)

    def evaluate(self, expression, timeout=30):
        """The value of a JavaScript expression (promises are awaited)."""
        r = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                           "awaitPromise": True}, timeout)
        if "exceptionDetails" in r:
            raise CdpError("evaluate: " + r["exceptionDetails"].get("text", "exception"))
        return r.get("result", {}).get("value")

    def screenshot(self, path=None):
        """PNG bytes of the viewport at device pixels; written to path when one is given."""
        data = base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"})["data"])
        if path:
            os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        return data

    # Touch: fingers by id, several at once (a wheel and a pedal held together). Chromium
    # takes touchStart and touchMove with every finger down, touchEnd with the lifted ones.
    def touch_down(self, finger, x, y):
        self.touch_points[finger] = (x, y)
        self._touch("touchStart", self.touch_points)

    def touch_move(self, finger, x, y):
        self.touch_points[finger] = (x, y)
        self._touch("touchMove", self.touch_points)

    def touch_up(self, finger):
        if finger in self.touch_points:
            self._touch("touchEnd", {finger: self.touch_points.pop(finger)})

    def _touch(self, kind, fingers):
        points = [{"x": x, "y": y, "id": f} for f, (x, y) in sorted(fingers.items())]
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def tap(self, x, y, finger=0, hold=0.05):
        self.touch_down(finger, x, y)
        time.sleep(hold)
        self.touch_up(finger)

    def mouse(self, kind, x, y, button="left"):
        """kind: mouseMoved, mousePressed or mouseReleased."""
        params = {"type": kind, "x": x, "y": y}
        if kind != "mouseMoved":
            params.update(button=button, clickCount=1)
        self.call("Input.dispatchMouseEvent", params)

    def click(self, x, y, button="left"):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, button)
        self.mouse("mouseReleased", x, y, button)

    def key(self, kind, key):
        """kind: keyDown or keyUp; key as a DOM key name ("a", " ", "Enter", "ArrowUp")."""
        name, code, vk, text = key_info(key)
        params = {"type": kind, "key": name, "code": code, "windowsVirtualKeyCode": vk,
                  "nativeVirtualKeyCode": vk}
        if kind == "keyDown" and text:
            params["text"] = text
        self.call("Input.dispatchKeyEvent", params)

    def press(self, key, hold=0.05):
        self.key("keyDown", key)
        time.sleep(hold)
        self.key("keyUp", key)


def _remote_text(obj):
    if "value" in obj:
        v = obj["value"]
        return v if isinstance(v, str) else json.dumps(v)
    return obj.get("description") or obj.get("unserializableValue") or obj.get("type", "")


def chromium_args(user_dir, width, height, extra=()):
    args = ["--headless=new", "--remote-debugging-port=0", f"--user-data-dir={user_dir}",
            f"--window-size={width},{height}",
            # WebGL 2 without a GPU: ANGLE over its software Vulkan renderer.
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--no-first-run", "--no-default-browser-check", "--disable-quic",
            "--disable-default-apps", "--disable-extensions", "--password-store=basic"]
    # Chromium's sandbox cannot start as root; anyone else keeps it.
    if os.geteuid() == 0:
        args.append("--no-sandbox")
    return args + list(extra) + ["about:blank"]


class Browser:
    """A headless Chromium of our own, with a fresh profile, and its first page."""

    def __init__(self, binary=None, width=1280, height=720, extra_args=(), timeout=30):
        self.binary = binary or shutil.which("chromium") or shutil.which("chromium-browser")
        if not self.binary:
            raise CdpError("no chromium found (Debian package chromium)")
        self.user_dir = tempfile.mkdtemp(prefix="citybus-chromium-")
        self.log_path = os.path.join(self.user_dir, "chromium.log")
        self.log = open(self.log_path, "wb")
        self.proc = subprocess.Popen([self.binary, *chromium_args(self.user_dir, width, height, extra_args)],
                                     stdout=self.log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                     start_new_session=True)
        try:
            port = self._wait_port(timeout)
            self.page = Page(WebSocket.connect(self._page_ws_url(port, timeout), timeout))
        except Exception:
            self.close()
            raise

    def _wait_port(self, timeout):
        active = os.path.join(self.user_dir, "DevToolsActivePort")
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.proc.poll() is not None:
                raise CdpError(f"chromium exited with {self.proc.returncode}: " + self.log_tail())
            try:
                with open(active) as f:
                    first = f.readline().strip()
                if first:
                    return int(first)
            except (FileNotFoundError, ValueError):
                pass
            time.sleep(0.05)
        raise CdpError("chromium did not open its DevTools port: " + self.log_tail())

    def _page_ws_url(self, port, timeout):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=timeout) as r:
                for target in json.load(r):
                    if target.get("type") == "page" and "webSocketDebuggerUrl" in target:
                        return target["webSocketDebuggerUrl"]
            time.sleep(0.05)
        raise CdpError("chromium shows no page")

    def log_tail(self, lines=15):
        try:
            with open(self.log_path, errors="replace") as f:
                return "".join(f.readlines()[-lines:])
        except OSError:
            return ""

    def close(self):
        page = getattr(self, "page", None)
        if page:
            page.ws.close()
            self.page = None
        if self.proc.poll() is None:
            # Our own process group only: the browser and the helpers it started.
            try:
                os.killpg(self.proc.pid, signal.SIGTERM)
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
            except ProcessLookupError:
                pass
        self.log.close()
        shutil.rmtree(self.user_dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def main(argv=None):
    ap = argparse.ArgumentParser(description="Open a page in headless Chromium and print its console.")
    ap.add_argument("page", nargs="?", default="index.html", help="URL, or a path under --serve")
    ap.add_argument("--serve", metavar="DIR", help="serve DIR on 127.0.0.1 and open PAGE from it")
    ap.add_argument("--size", default="1280x720", help="viewport in CSS pixels, WxH")
    ap.add_argument("--dpr", type=float, default=1.0, help="device pixel ratio")
    ap.add_argument("--mobile", action="store_true", help="a phone: mobile viewport and touch")
    ap.add_argument("--wait", metavar="REGEX", help="wait for a console line matching REGEX")
    ap.add_argument("--timeout", type=float, default=60)
    ap.add_argument("--settle", type=float, default=1.0, help="seconds to run after load (or the wait)")
    ap.add_argument("--screenshot", metavar="FILE")
    a = ap.parse_args(argv)
    width, height = (int(v) for v in a.size.lower().split("x"))

    def run(url):
        with Browser(width=width, height=height) as browser:
            page = browser.page
            page.open(url, width, height, a.dpr, a.mobile, timeout=a.timeout)
            if a.wait:
                page.wait_console(a.wait, a.timeout)
            page.pump(a.settle)
            if a.screenshot:
                page.screenshot(a.screenshot)
            for kind, text in page.console:
                print(f"[{kind}] {text}")
            for e in page.errors:
                print(f"[page error] {e}", file=sys.stderr)
            return 1 if page.errors else 0

    if a.serve:
        with StaticServer(a.serve) as server:
            return run(server.url(a.page))
    return run(a.page)


if __name__ == "__main__":
    sys.exit(main())
