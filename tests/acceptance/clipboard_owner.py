#!/usr/bin/python3
"""Owns the display's clipboard for the acceptance run, as the app a person copies from.

Each line on standard input is a JSON string: it becomes the clipboard's text, and "ok"
is printed once it is offered. Ends when standard input closes.
"""
import json
import sys

import gi

gi.require_version("Gdk", "4.0")
gi.require_version("Gtk", "4.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402


def main():
    Gtk.init()
    display = Gdk.Display.get_default()
    if display is None:
        sys.exit("clipboard owner: cannot open display")
    clipboard = display.get_clipboard()
    loop = GLib.MainLoop()

    def on_input(channel, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        text = json.loads(line)
        data = GLib.Bytes.new(text.encode("utf-8"))
        clipboard.set_content(Gdk.ContentProvider.new_for_bytes("text/plain;charset=utf-8", data))
        print("ok", flush=True)
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IOCondition.IN | GLib.IOCondition.HUP, on_input)
    loop.run()


if __name__ == "__main__":
    main()
