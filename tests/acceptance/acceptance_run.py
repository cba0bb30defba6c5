#!/usr/bin/python3
"""Acceptance run: drives the installed app the way a person does, through its
accessibility tree (AT-SPI), against the fake shop on 127.0.0.1.

Under the C locale, on a fresh home it batch-creates 5 identities, switches to the third,
logs in to the shop, pastes an address text, recognises and applies it (the fields found by
their names, the shop asked in Chinese), and reads the result alert; logs the second in
with a cookie without expiry and finds it still logged in after switching away and back;
drives the keys and the paste preview; then it quits, starts again and
finds the same identity on the same page still logged in, and the first identity and the
session-cookie login not. Last it kills the app (SIGKILL) right after asking for a batch of
200 and checks the next start shows all identities or the whole batch on top.

Needs a display and a session bus (scripts/test-extra-acceptance.sh gives both). Prints
one line per step and exits non-zero at the first step that fails.
"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

warnings.filterwarnings("ignore", category=DeprecationWarning)  # get_action_name has no successor here

WAIT = float(os.environ.get("KIVO_ACCEPTANCE_WAIT", "90"))  # seconds for one thing to appear
ADDRESS_TEXT = "张三 13812345678 广东省深圳市南山区科技园科苑路15号"
ADDED = "已添加收货地址并设为默认"
NOT_LOGGED_IN = "当前身份未登录，请先在页面里登录后再试"
TOOLBAR = {"后退", "快捷入口", "刷新", "身份", "快捷粘贴"}


class Failed(Exception):
    pass


def step(text):
    print("acceptance:", text, flush=True)


def wait_for(what, probe, timeout=WAIT, seen=None):
    """The first true value `probe` returns; the tree may change under it meanwhile.
    On failure the message tells what `seen` showed last."""
    end = time.monotonic() + timeout
    while True:
        try:
            value = probe()
        except Exception:  # an object went away while it was read: look again
            value = None
        if value:
            return value
        if time.monotonic() > end:
            shown = ""
            if seen:
                try:
                    shown = f" (last seen: {seen()!r})"
                except Exception as error:
                    shown = f" (could not read it: {error})"
            raise Failed(f"waited {timeout:.0f} s for {what}{shown}")
        time.sleep(0.25)


# ---- Reading the tree ------------------------------------------------------------

def children(node):
    out = []
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            out.append(child)
    return out


def walk(node):
    """The node and everything below it, except the page inside the web view: the run reads
    the app, and learns about pages from the shop."""
    stack = [node]
    while stack:
        current = stack.pop()
        yield current
        if current.get_name() != "WebKitWebView":
            stack.extend(reversed(children(current)))


def visible(node):
    states = node.get_state_set()
    return states.contains(Atspi.StateType.VISIBLE)


def sensitive(node):
    return node.get_state_set().contains(Atspi.StateType.SENSITIVE)


def find_all(root, role, name=None, where=None):
    return [n for n in walk(root)
            if n.get_role_name() == role and (name is None or n.get_name() == name)
            and (where is None or where(n)) and visible(n)]


def find(root, role, name=None, where=None):
    found = find_all(root, role, name, where)
    return found[0] if found else None


def text_of(node):
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def labels(root):
    return [n.get_name() for n in find_all(root, "label")]


def header_labels(window):
    """The texts outside the window's lists and forms: its title and header buttons."""
    out, stack = [], [window]
    while stack:
        node = stack.pop()
        if node.get_role_name() == "list" or node.get_name() == "WebKitWebView" or not visible(node):
            continue
        if node.get_role_name() == "label":
            out.append(node.get_name())
        stack.extend(children(node))
    return out


# ---- Acting on it ----------------------------------------------------------------

def click(node):
    """The control's own click action; rows without one get a pointer click at their
    middle (the toplevels sit at the screen's origin on a display without a window manager)."""
    for i in range(Atspi.Action.get_n_actions(node)):
        if Atspi.Action.get_action_name(node, i) == "click":
            Atspi.Action.do_action(node, i)
            return
    box = Atspi.Component.get_extents(node, Atspi.CoordType.WINDOW)
    Atspi.generate_mouse_event(box.x + box.width // 2, box.y + box.height // 2, "b1c")


def press_enter():
    """The Return key, pressed and released on the focused field through the display."""
    Atspi.generate_keyboard_event(0xFF0D, None, Atspi.KeySynthType.SYM)  # XK_Return


CONTROL, ALT = 1 << 2, 1 << 3  # X modifier masks
ESCAPE, QUESTION, LETTER_L = 0xFF1B, 0x3F, 0x6C  # keysyms


def press_key(keysym, modifiers=0):
    """A key with modifiers held, pressed and released through the display."""
    if modifiers:
        Atspi.generate_keyboard_event(modifiers, None, Atspi.KeySynthType.LOCKMODIFIERS)
    try:
        Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM)
    finally:
        if modifiers:
            Atspi.generate_keyboard_event(modifiers, None, Atspi.KeySynthType.UNLOCKMODIFIERS)


def set_value(node, value):
    if not Atspi.Value.set_current_value(node, value):
        raise Failed(f"could not set {node.get_name()} to {value}")


def type_text(node, text):
    if not Atspi.EditableText.set_text_contents(node, text):
        raise Failed(f"could not type into {node.get_name()}")


# ---- The app -----------------------------------------------------------------------

def closed(window):
    try:
        states = window.get_state_set()
        return states.contains(Atspi.StateType.DEFUNCT) or not states.contains(Atspi.StateType.VISIBLE)
    except Exception:  # no longer on the bus
        return True


class App:
    """The running app as its accessibility tree shows it.

    The app's list of windows is only read while no window is closing: GTK 4.8 answers a
    question about a window that went away between two questions with a reference that has
    no path, and the bus then drops the app's whole accessibility connection. So every
    action that closes a window waits, on that window itself, until it is gone.
    """

    def __init__(self, binary, home, log):
        # Under the C locale, as on a machine set to no language: the app is Chinese all the same.
        env = dict(os.environ, KIVOBROWSER_HOME=home, LANG="C", LC_ALL="C")
        self.proc = subprocess.Popen([binary], env=env, stdout=log, stderr=log)
        self.root = wait_for("the app in the accessibility tree", self._root, timeout=2 * WAIT)
        self.main = wait_for("the main window", lambda: self._window_with(lambda w: find(w, "push button", "身份")))

    def _root(self):
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            if app.get_process_id() == self.proc.pid:
                return app
        return None

    def _window_with(self, test):
        """The last open window that passes `test` (the one on top when several do)."""
        matching = [w for w in children(self.root) if visible(w) and test(w)]
        return matching[-1] if matching else None

    def sheet(self, title):
        """The sheet whose header shows `title`."""
        return wait_for(f"the sheet {title}",
                        lambda: self._window_with(lambda w: w != self.main and title in header_labels(w)))

    def wait_closed(self, what, *windows):
        wait_for(f"{what} to close", lambda: all(closed(w) for w in windows))

    def button(self, window, name):
        """The enabled button called `name`, or showing `name` on its face (GTK 4.8 names a
        button after its label only when the label is its direct child)."""
        def named(node):
            return (node.get_name() == name or name in labels(node)) and sensitive(node)
        return wait_for(f"the button {name}", lambda: find(window, "push button", where=named),
                        seen=lambda: [(n.get_name(), labels(n)) for n in walk(window)
                                      if n.get_role_name() == "push button"])

    def tap(self, window, name):
        click(self.button(window, name))

    def tap_label(self, window, text):
        """A row shown by its text: the pointer taps the text."""
        click(wait_for(f"the row {text}", lambda: find(window, "label", text)))

    # Main screen --------------------------------------------------------------------
    def address_field(self):
        return wait_for("the address field", lambda: find(self.main, "text", "网址或搜索词"))

    def host_button(self):
        """The capsule showing the page's host, which starts editing the address."""
        return wait_for("the address capsule", lambda: find(
            self.main, "push button", where=lambda n: n.get_name() not in TOOLBAR and find(n, "label")))

    def host_text(self):
        return find(self.host_button(), "label").get_name()

    def go_to(self, url, host):
        """Types the address into the field, presses Return and waits until the page came:
        the capsule shows its host again and "后退" leads back to the page before."""
        click(self.host_button())
        field = self.address_field()
        wait_for("the address field to take input", lambda: field.get_state_set().contains(Atspi.StateType.FOCUSED))
        type_text(field, url)
        press_enter()
        wait_for(f"the page {url}",
                 lambda: not field.get_state_set().contains(Atspi.StateType.FOCUSED) and self.host_text() == host
                 and self.page_address() == url and find(self.main, "push button", "后退", sensitive),
                 seen=lambda: (self.host_text(), self.page_address()))

    def page_address(self):
        return text_of(self.address_field())

    # Identity list ------------------------------------------------------------------
    def open_identities(self):
        """Opens the list; its window and the count in its title "身份 N"."""
        self.tap(self.main, "身份")

        def probe():
            for window in children(self.root):
                if window == self.main or not visible(window):
                    continue
                for text in header_labels(window):
                    if text.startswith("身份 ") and text[3:].isdigit():
                        return window, int(text[3:])
            return None
        return wait_for("the identity list", probe)

    def switch_to(self, name):
        window, _ = self.open_identities()
        self.tap_label(window, name)
        self.wait_closed("the identity list", window)

    def create_batch(self, count, prefix=None):
        """Opens the batch sheet from the open list, sets the count (and prefix) and taps "创建"."""
        window, _ = self.open_identities()
        self.tap_label(window, "批量新建身份（一次 N 个）")
        batch = self.sheet("批量新建")
        set_value(wait_for("the count", lambda: find(batch, "spin button", "数量")), count)
        wait_for(f"the count of {count}", lambda: f"一次新建 {count} 个" in labels(batch))
        if prefix is not None:
            type_text(wait_for("the prefix field", lambda: find(batch, "text")), prefix)
            preview = f"生成名称示例：{prefix} 01 … {prefix} {count:02d}"
            wait_for(f"the preview {preview}", lambda: preview in labels(batch))
        self.tap(batch, "创建")
        return window, batch

    def close_list(self, window):
        self.tap(window, "完成")
        self.wait_closed("the identity list", window)

    # Address book and result alert ---------------------------------------------------
    def result_alert(self):
        """The text of the result alert "操作结果", which is then closed with "好"."""
        alert = self.sheet("操作结果")
        message = [t for t in labels(alert) if t not in ("操作结果", "好")]
        self.tap(alert, "好")
        self.wait_closed("the result alert", alert)
        return " ".join(message)

    def add_address_from_clipboard(self):
        """快捷入口 → 收货地址管理 → 粘贴并识别地址 → 核对地址 → 添加并设为默认; the result alert's text."""
        self.tap(self.main, "快捷入口")
        shortcuts = self.sheet("快捷入口")
        self.tap(shortcuts, "收货地址管理")
        self.wait_closed("the shortcuts", shortcuts)
        book = self.sheet("收货地址")
        self.tap(book, "粘贴并识别地址")
        confirm = self.sheet("核对地址")
        # Each field is found by its name, the title it shows beside its text.
        expected = {"收货人": "张三", "手机号": "13812345678", "省": "广东省", "市": "深圳市", "区": "南山区",
                    "详细地址": "科技园科苑路15号", "标签": "公司"}
        for title, text in expected.items():
            field = wait_for(f"the field {title}", lambda: find(confirm, "text", title), timeout=15,
                             seen=lambda: [(n.get_role_name(), n.get_name()) for n in walk(confirm)])
            if text_of(field) != text:
                raise Failed(f"the field {title} shows {text_of(field)!r}, not {text!r}")
        self.tap(confirm, "添加并设为默认")
        self.wait_closed("the address sheets", confirm, book)
        return self.result_alert()

    def submit_to_many(self, names):
        """快捷入口 → 收货地址管理 → 粘贴并识别地址 → 核对地址 → 提交到多个身份… → tick each name →
        开始提交（N 个）; the texts of "批量提交结果", which is then closed with "完成". Each sheet
        that leaves is waited for on itself before the next is looked for."""
        self.tap(self.main, "快捷入口")
        shortcuts = self.sheet("快捷入口")
        self.tap(shortcuts, "收货地址管理")
        self.wait_closed("the shortcuts", shortcuts)
        book = self.sheet("收货地址")
        self.tap(book, "粘贴并识别地址")
        confirm = self.sheet("核对地址")
        self.tap(confirm, "提交到多个身份…")
        picker = self.sheet("提交到多个身份")
        for name in names:
            click(wait_for(f"the identity {name} in the picker", lambda: find(picker, "check box", name),
                           seen=lambda: [(n.get_role_name(), n.get_name()) for n in walk(picker)]))
        self.tap(picker, f"开始提交（{len(names)} 个）")
        self.wait_closed("the picker and the address sheets", picker, confirm, book)
        # The progress of two identities may already have given way to the log.
        progress = []
        def progress_or_log(w):
            texts = header_labels(w) if w != self.main else []
            if "批量提交" in texts:
                progress.append(w)
            return "批量提交" in texts or "批量提交结果" in texts
        wait_for("the progress or the log", lambda: self._window_with(progress_or_log))
        if progress:
            self.wait_closed("the progress", progress[-1])
        log = self.sheet("批量提交结果")
        lines = [t for t in labels(log) if t not in ("批量提交结果", "完成", "重试未成功的")]
        self.tap(log, "完成")
        self.wait_closed("the result log", log)
        return lines

    def keys_and_menus(self):
        """Ctrl+L edits the address; Ctrl+? lists the keys and Escape closes that list; the paste
        preview is a dialog that Escape closes. Each sheet is gone before the next is looked for.
        (The selection menu is left to the window test: in selection mode the list rebinds its
        rows, and GTK 4.8 drops the whole accessibility connection when a row read goes away.)"""
        field_before = self.page_address()
        press_key(LETTER_L, CONTROL)
        field = self.address_field()
        wait_for("Ctrl+L to focus the address field", lambda: field.get_state_set().contains(Atspi.StateType.FOCUSED))
        press_enter()
        wait_for("the same page again", lambda: not field.get_state_set().contains(Atspi.StateType.FOCUSED)
                 and self.page_address() == field_before)

        press_key(QUESTION, CONTROL)
        keys = self.sheet("键盘快捷键")
        for title in ("编辑网址", "刷新", "后退", "前进", "退出"):
            expect(title in labels(keys), f"the keys sheet lacks {title}: {labels(keys)}")
        press_key(ESCAPE)
        self.wait_closed("the keys sheet", keys)

        self.tap(self.main, "快捷粘贴")
        preview = wait_for("the paste preview as a dialog", lambda: self._window_with(
            lambda w: w.get_role_name() == "dialog" and "快捷粘贴" in header_labels(w)))
        press_key(ESCAPE)
        self.wait_closed("the paste preview", preview)

    def quit(self):
        """Closes the main window, as a person ends the app."""
        for i in range(Atspi.Action.get_n_actions(self.main)):
            if Atspi.Action.get_action_name(self.main, i) == "window.close":
                Atspi.Action.do_action(self.main, i)
                break
        try:
            code = self.proc.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            raise Failed("the app did not end after its window was closed")
        if code != 0:
            raise Failed(f"the app ended with {code}")

    def kill(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()

    def end(self):
        if self.proc.poll() is None:
            self.kill()


# ---- Helpers outside the app -----------------------------------------------------------

def end_helper(proc):
    """Ends a helper process that runs until its input closes."""
    try:
        proc.stdin.close()
    except BrokenPipeError:  # it ended already
        pass
    proc.wait(timeout=10)


class Shop:
    def __init__(self, binary):
        self.proc = subprocess.Popen([binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.origin = self.proc.stdout.readline().strip()
        if not self.origin.startswith("http://127.0.0.1:"):
            raise Failed(f"the fake shop did not start: {self.origin!r}")
        os.set_blocking(self.proc.stdout.fileno(), False)
        self.requests = []

    def address_requests(self):
        while True:
            line = self.proc.stdout.readline()
            if not line:
                return self.requests
            if line.startswith("ADDRESS "):
                self.requests.append(json.loads(line[len("ADDRESS "):]))

    def end(self):
        end_helper(self.proc)


class Clipboard:
    def __init__(self):
        owner = os.path.join(os.path.dirname(os.path.abspath(__file__)), "clipboard_owner.py")
        self.proc = subprocess.Popen(["/usr/bin/python3", owner], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True)

    def copy(self, text):
        self.proc.stdin.write(json.dumps(text) + "\n")
        self.proc.stdin.flush()
        if self.proc.stdout.readline().strip() != "ok":
            raise Failed("the clipboard was not taken")

    def end(self):
        end_helper(self.proc)


def logged_in_as(request, token):
    """The page's own login cookie reached the shop with the request, and the token taken from it."""
    headers = request["headers"]
    return headers.get("mstoken") == token and f"mstoken={token}" in headers.get("cookie", "")


def expect(condition, message):
    if not condition:
        raise Failed(message)


# ---- The run -----------------------------------------------------------------------------

def run(binary, shop, clipboard, home, log):
    login = f"{shop.origin}/login?token=T3"
    member_page = f"{shop.origin}/page.html"
    host = "127.0.0.1"  # the capsule shows the page's host, without the port

    step("first start on a fresh home")
    app = App(binary, home, log)
    try:
        window, batch = app.create_batch(5, "客户")
        app.wait_closed("the batch sheet and the list", batch, window)
        window, count = app.open_identities()
        names = [n for n in labels(window) if n.startswith("客户 ")]
        expect(count == 6, f"after creating 5 the list shows {count} identities")
        expect(names == ["客户 01", "客户 02", "客户 03", "客户 04", "客户 05"], f"the new identities are {names}")
        app.close_list(window)
        step("created 5 identities: " + ", ".join(names))

        app.switch_to("客户 03")
        app.go_to(login, host)
        app.go_to(member_page, host)  # from here on only the cookie carries the login
        step(f"客户 03 logged in to the shop at {host} and went on to its member page")

        clipboard.copy(ADDRESS_TEXT)
        message = app.add_address_from_clipboard()
        expect(message == ADDED, f"the result alert says {message!r}")
        requests = shop.address_requests()
        expect(len(requests) == 1 and logged_in_as(requests[0], "T3"), f"the shop's address API saw {requests}")
        expect("13812345678" in requests[0]["body"] and "张三" in requests[0]["body"],
               f"the shop received {requests[0]['body']}")
        language = requests[0]["headers"].get("accept-language", "")
        expect(language.startswith("zh-CN"), f"under the C locale the shop was asked in {language!r}")
        step(f"pasted, recognised and applied the address (asked for in {language}); alert: {message}")

        # A login kept in a cookie without expiry survives switching away and back.
        app.switch_to("客户 02")
        app.go_to(f"{shop.origin}/login?session=S2", host)
        app.go_to(member_page, host)
        app.switch_to("客户 03")
        app.switch_to("客户 02")
        message = app.add_address_from_clipboard()
        requests = shop.address_requests()
        expect(message == ADDED and len(requests) == 2 and logged_in_as(requests[1], "S2"),
               f"客户 02 back from 客户 03: alert {message!r}, the shop saw {requests[1:]}")
        step("客户 02 logged in with a session cookie, switched to 客户 03 and back, still logged in")
        app.switch_to("客户 03")

        app.keys_and_menus()
        step("Ctrl+L edited the address, Ctrl+? listed the keys, Escape closed sheets, the paste preview is a dialog")

        app.quit()
        step("quit through the window's close")
    finally:
        app.end()

    step("second start on the same home")
    app = App(binary, home, log)
    try:
        wait_for("the member page it was left on", lambda: app.host_text() == host and app.page_address() == member_page,
                 seen=lambda: (app.host_text(), app.page_address()))
        window, count = app.open_identities()
        expect(count == 6, f"the second start lists {count} identities")
        app.close_list(window)
        message = app.add_address_from_clipboard()
        expect(message == ADDED, f"after the restart the alert says {message!r}")
        requests = shop.address_requests()
        expect(len(requests) == 3 and logged_in_as(requests[2], "T3"), f"the restarted identity sent {requests[2:]}")
        step("客户 03 is back on the shop's member page and still logged in")

        app.switch_to("身份 1")
        app.go_to(member_page, host)
        message = app.add_address_from_clipboard()
        expect(message == NOT_LOGGED_IN, f"the first identity's alert says {message!r}")
        expect(len(shop.address_requests()) == 3, "the first identity reached the address API")
        step(f"身份 1 on the same shop is not logged in; alert: {message}")

        app.switch_to("客户 02")
        wait_for("客户 02's member page", lambda: app.page_address() == member_page, seen=app.page_address)
        message = app.add_address_from_clipboard()
        expect(message == NOT_LOGGED_IN and len(shop.address_requests()) == 3,
               f"客户 02's session cookie outlived the restart: {message!r}")
        step("客户 02's session cookie ended with the app, as in every browser")

        lines = app.submit_to_many(["客户 03", "客户 02"])
        requests = shop.address_requests()
        expect(lines == ["客户 02", NOT_LOGGED_IN, "客户 03", ADDED], f"the batch log shows {lines}")
        expect(len(requests) == 4 and logged_in_as(requests[3], "T3"), f"the batch run sent {requests[3:]}")
        step("submitted to 客户 03 and 客户 02 at once from 核对地址; the log: " + " / ".join(lines))

        app.create_batch(200)
        app.kill()
        step("killed the app (SIGKILL) right after asking for 200 identities")
    finally:
        app.end()

    app = App(binary, home, log)
    try:
        window, count = app.open_identities()
        expect(count in (6, 206), f"after the kill the list shows {count} identities")
        app.close_list(window)
        app.quit()
        step(f"the next start lists {count} identities: none lost, no part of a batch")
    finally:
        app.end()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--app", required=True, help="the installed kivobrowser")
    parser.add_argument("--shop", required=True, help="the fake shop server")
    args = parser.parse_args()

    home = tempfile.mkdtemp(prefix="kivo-acceptance-")
    log_path = os.path.join(home, "app.log")
    shop = Shop(args.shop)
    clipboard = Clipboard()
    try:
        with open(log_path, "w") as log:
            run(args.app, shop, clipboard, os.path.join(home, "home"), log)
        # GTK's criticals are faults of the app even when every step came out right.
        with open(log_path) as log:
            criticals = [line for line in log if "-CRITICAL **" in line]
        expect(not criticals, "the app logged no critical warnings: " + "".join(criticals[:3]))
        step("the app logged no critical warnings")
    except Failed as failure:
        print(f"acceptance: FAILED: {failure}", file=sys.stderr)
        with open(log_path) as log:
            sys.stderr.write(log.read()[-4000:])
        return 1
    finally:
        clipboard.end()
        shop.end()
    shutil.rmtree(home, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
