#!/usr/bin/python3
"""Drives velimar-native against a GTK text field on the test desktop.

    demo.py VELIMAR_NATIVE SCREENSHOT_PATH
"""
import base64
import json
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
FIELDS = os.path.join(HERE, "..", "tests", "desktop", "apps", "fields.py")


def field_text(pid, name):
    """The named field's text, read through AT-SPI, independently of velimar-native."""
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_process_id() != pid:
            continue
        rule = Atspi.MatchRule.new(Atspi.StateSet.new([]), Atspi.CollectionMatchType.ALL, {},
                                   Atspi.CollectionMatchType.NONE, [Atspi.Role.TEXT],
                                   Atspi.CollectionMatchType.ANY, [], Atspi.CollectionMatchType.NONE, False)
        for frame_index in range(app.get_child_count()):
            frame = app.get_child_at_index(frame_index)
            for found in Atspi.Collection.get_matches(frame, rule, Atspi.CollectionSortOrder.CANONICAL, 0, True):
                if found.get_name() == name:
                    return Atspi.Text.get_text(found, 0, -1)
    return None


class Native:
    def __init__(self, path):
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                        encoding="utf-8")

    def ask(self, command):
        line = json.dumps(command, ensure_ascii=False)
        print("→ " + line)
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        while True:
            answer = self.process.stdout.readline()
            if not answer:
                sys.exit("velimar-native ended early")
            shown = answer.strip()
            if len(shown) > 160:
                shown = shown[:150] + "…(" + str(len(shown)) + " bytes)"
            print("← " + shown)
            reply = json.loads(answer)
            if reply.get("id") == command["id"]:
                return reply

    def close(self):
        self.process.stdin.close()
        return self.process.wait(timeout=10)


def main():
    native_path, screenshot_path = sys.argv[1], sys.argv[2]
    app = subprocess.Popen(["/usr/bin/python3", FIELDS, "entry", "--title", "Velimar demo"],
                           stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    if app.stdout.readline().strip() != "ready":
        sys.exit("the GTK window did not come up")
    native = Native(native_path)
    try:
        print("The user focused a GTK text field; the host asks velimar-native to capture it:")
        capture = native.ask({"id": "1", "method": "capture"})
        if not capture["ok"]:
            sys.exit("capture failed: " + capture["error"])
        token = capture["result"]["target"]
        print("\nThe user dictated; the host inserts the text:")
        text = "Dictated into GTK: héllo wörld, 日本語 and 😀"
        insert = native.ask({"id": "2", "method": "insert", "text": text, "target": token})
        print("\nA screenshot of the window of a new capture:")
        token = native.ask({"id": "3", "method": "capture"})["result"]["target"]
        screen = native.ask({"id": "4", "method": "screen", "target": token})
        if screen["ok"]:
            with open(screenshot_path, "wb") as out:
                out.write(base64.b64decode(screen["result"]["data"]))
            print("  written to " + screenshot_path)
        time.sleep(0.1)
        read_back = field_text(app.pid, "entry")
        print("\nThe field, read back through AT-SPI: " + json.dumps(read_back, ensure_ascii=False))
        status = native.close()
        print("velimar-native exited with status %d" % status)
        if not insert["ok"] or read_back != text:
            sys.exit("the text did not arrive as expected")
    finally:
        app.stdin.write("quit\n")
        app.stdin.close()
        app.wait(timeout=10)


if __name__ == "__main__":
    main()
