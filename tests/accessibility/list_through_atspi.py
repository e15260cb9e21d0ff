#!/usr/bin/python3
"""Reads the main window through AT-SPI, as a screen reader does: the texts of the list's
first rows, cell by cell, and the names of the toolbar buttons.

Usage: xvfb-run -a dbus-run-session -- /usr/bin/python3 list_through_atspi.py LIST_WINDOW
where LIST_WINDOW is the program that shows the main window with its known entries.
"""
import os
import subprocess
import sys
import tempfile
import time

import pyatspi

APP_NAME = "Tallowin Starcraft Replay Manager"

EXPECTED_ROWS = [
    ["/replays/Grand Final.rep", "09/07/03", "60K", "2x2",
     "Boxer (Terran), NaDa (Terran)", "Yellow (Zerg), Reach (Protoss)", "0:38:44",
     "Lost Temple", "Starcraft: Broodwar 1.08b", "7 (Good)", "close game"],
    ["/replays/short.rep", "31/12/08", "2K", "1x1", "Flash (Terran)", "Jaedong (Zerg)",
     "1:05:00", "Python", "Starcraft 1.04", "10 (Papa)", ""],
]

EXPECTED_BUTTONS = [
    "Add", "Add whole directory of replays", "Properties", "Explore folder with this replay",
    "Game panel", "Statistics", "Import entries", "Export entries", "Delete", "Delete File",
    "Clean dead and duplicate files", "Find moved replays", "Select duplicate games",
    "Read game facts again", "Find",
    "Find Next", "Settings", "Run Starcraft", "Watch replay in its version",
    "About this software...", "Close",
]


def find_app(deadline):
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == APP_NAME:
                return app
        time.sleep(0.2)
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find_list(app, deadline):
    roles = {pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE}
    while time.monotonic() < deadline:
        for node in descendants(app):
            if node.getRole() in roles:
                try:
                    table = node.queryTable()
                except NotImplementedError:
                    continue
                if table.nColumns == len(EXPECTED_ROWS[0]) and table.nRows >= len(EXPECTED_ROWS):
                    return table
        time.sleep(0.2)
    return None


def main():
    window = sys.argv[1]
    env = dict(os.environ)
    env.update({
        "QT_QPA_PLATFORM": "xcb",
        "QT_ACCESSIBILITY": "1",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        "LC_ALL": "C.UTF-8",
        "ASAN_OPTIONS": env.get("ASAN_OPTIONS", "") + ":detect_leaks=0",
    })
    failures = []
    with tempfile.TemporaryDirectory() as config:
        # The window would remember its place in the user's settings.
        env["XDG_CONFIG_HOME"] = config
        program = subprocess.Popen([window], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   env=env, text=True)
        try:
            if program.stdout.readline().strip() != "ready":
                print("the window did not start")
                return 1
            deadline = time.monotonic() + 30
            app = find_app(deadline)
            if app is None:
                print("the program is not on the accessibility bus")
                return 1
            table = find_list(app, deadline)
            if table is None:
                print("no list with 11 columns and the entries found")
                return 1
            for row, expected in enumerate(EXPECTED_ROWS):
                for column, text in enumerate(expected):
                    cell = table.getAccessibleAt(row, column)
                    name = cell.name if cell is not None else None
                    if name != text:
                        failures.append(f"row {row} column {column}: {name!r}, expected {text!r}")
            # The Game panel's button toggles (a check box to screen readers); the closed
            # panel's own buttons are not on the screen.
            buttons = [node.name for node in descendants(app)
                       if node.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON,
                                             pyatspi.ROLE_CHECK_BOX)
                       and node.getState().contains(pyatspi.STATE_SHOWING)
                       and node.name in EXPECTED_BUTTONS]
            unnamed = [node for node in descendants(app)
                       if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and not node.name]
            if buttons != EXPECTED_BUTTONS:
                failures.append(f"toolbar buttons {buttons}, expected {EXPECTED_BUTTONS}")
            if unnamed:
                failures.append(f"{len(unnamed)} buttons without a name")
        finally:
            program.stdin.close()
            try:
                program.wait(timeout=10)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()
    for failure in failures:
        print(failure)
    print("ok" if not failures else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
