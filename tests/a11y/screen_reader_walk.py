#!/usr/bin/python3
"""The real program as a screen reader meets it, over the AT-SPI bus.

Walks the accessibility tree from the desktop, as a screen reader does, and checks that every
control it reaches has a name, that each control's first action does what a click does, and
that sheets and the settings popover leave the content behind them out of reach.

    screen_reader_walk.py PROGRAM

Needs a display, a session bus whose services include the AT-SPI bus launcher, and the
Atspi typelib (tests/harness.sh display, scripts/install-deps.sh test).
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

PATIENCE = 60.0  # seconds; the program may run under AddressSanitizer on a busy machine

INTERACTIVE = {
    Atspi.Role.PUSH_BUTTON, Atspi.Role.TOGGLE_BUTTON, Atspi.Role.CHECK_BOX, Atspi.Role.RADIO_BUTTON,
    Atspi.Role.LINK, Atspi.Role.LIST_ITEM, Atspi.Role.ENTRY, Atspi.Role.TEXT, Atspi.Role.MENU_ITEM,
}

checked_controls = []  # what the report lists


class Failure(Exception):
    pass


def wait_for(what, condition, timeout=PATIENCE):
    """Polls condition() until it gives something true; fails naming `what` otherwise."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = condition()
        except GLib.Error:
            value = None  # an object went away between two calls: ask again
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.1)


def states(obj):
    return obj.get_state_set()


def showing(obj):
    s = states(obj)
    return s.contains(Atspi.StateType.SHOWING) and s.contains(Atspi.StateType.VISIBLE)


def walk(obj):
    """Everything a screen reader reaches below obj: the children it lists, as they are now."""
    obj.clear_cache()
    for i in range(obj.get_child_count()):
        child = obj.get_child_at_index(i)
        if child is None:
            continue
        yield child
        yield from walk(child)


def reachable(root):
    return [o for o in walk(root) if showing(o)]


def named(root, name, role=None):
    for o in reachable(root):
        if o.get_name() == name and (role is None or o.get_role() == role):
            return o
    return None


def the(root, name, role=None):
    return wait_for("%s %r" % (role.value_nick if role else "element", name), lambda: named(root, name, role))


def gone(root, name, role=None):
    wait_for("%r to leave" % name, lambda: named(root, name, role) is None)


def is_checked(obj):
    return states(obj).contains(Atspi.StateType.CHECKED)


def act(obj, expected):
    """Carries out the control's first action, as a screen reader's default action."""
    count = Atspi.Action.get_n_actions(obj)
    if count < 1:
        raise Failure("%r offers no action" % obj.get_name())
    action = Atspi.Action.get_action_name(obj, 0)
    if action != expected:
        raise Failure("%r: first action %r, expected %r" % (obj.get_name(), action, expected))
    checked_controls.append("%s %r (%s)" % (obj.get_role().value_nick, obj.get_name(), action))
    Atspi.Action.do_action(obj, 0)


def check_names(root, where):
    for o in reachable(root):
        if o.get_role() in INTERACTIVE and not o.get_name().strip():
            raise Failure("%s: a %s without a name" % (where, o.get_role().value_nick))


BEHIND = (("Guard", Atspi.Role.CHECK_BOX), ("Add App…", Atspi.Role.PUSH_BUTTON),
          ("Settings", Atspi.Role.PUSH_BUTTON), ("Prep for Recording", Atspi.Role.PUSH_BUTTON))


def only_the_sheet(frame, sheet_name):
    """While a sheet is up, it is there and the content behind it is not."""
    sheet = the(frame, sheet_name, Atspi.Role.DIALOG)
    if not states(sheet).contains(Atspi.StateType.MODAL):
        raise Failure("%r is not modal" % sheet_name)
    for name, role in BEHIND:
        if named(frame, name, role) is not None:
            raise Failure("%r is reachable behind %r" % (name, sheet_name))
    check_names(sheet, sheet_name)
    return sheet


def find_app(name):
    desktop = Atspi.get_desktop(0)
    desktop.clear_cache()
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == name:
            return app
    return None


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(program):
    scratch = tempfile.mkdtemp(prefix="velmora-a11y-")
    apps = os.path.join(scratch, "data", "applications")
    for ident, name in (("org.example.Secret", "Secret"), ("org.example.Notes", "Notes")):
        write(os.path.join(apps, ident + ".desktop"),
              "[Desktop Entry]\nType=Application\nName=%s\nExec=true\n" % name)
    opened = os.path.join(scratch, "opened")
    browser = os.path.join(scratch, "browser")
    write(browser, '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' % opened)
    os.chmod(browser, 0o755)

    env = dict(os.environ)
    env.update({
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        "QT_QPA_PLATFORM": "xcb",
        "XDG_DATA_DIRS": os.path.join(scratch, "data"),
        "BROWSER": browser,
        "ASAN_OPTIONS": "detect_leaks=0",
        "LANGUAGE": "en",  # the names below are the English texts
    })
    program_process = subprocess.Popen([program], env=env)
    try:
        run(program_process, opened)
    finally:
        program_process.send_signal(signal.SIGTERM)
        try:
            program_process.wait(10)
        except subprocess.TimeoutExpired:
            program_process.kill()
            program_process.wait()
        shutil.rmtree(scratch, ignore_errors=True)


def urls(opened):
    try:
        with open(opened, encoding="utf-8") as f:
            return [line.strip() for line in f if line.strip()]
    except FileNotFoundError:
        return []


def run(program_process, opened):
    Atspi.init()

    def frame_of_app():
        if program_process.poll() is not None:
            raise Failure("the program ended (%d)" % program_process.returncode)
        app = find_app("Velmora")
        if app is None:
            return None
        app.set_cache_mask(Atspi.Cache.NONE)
        for i in range(app.get_child_count()):
            w = app.get_child_at_index(i)
            if w is not None and named(w, "Guard", Atspi.Role.CHECK_BOX):
                return w
        return None

    frame = wait_for("the main window in the accessibility tree", frame_of_app)
    check_names(frame, "main window")

    # The Guard switch: on at once; off asks first, and "Turn Off" turns it off.
    guard = the(frame, "Guard", Atspi.Role.CHECK_BOX)
    if is_checked(guard):
        raise Failure("the Guard starts on")
    act(guard, "Toggle")
    wait_for("the Guard on", lambda: is_checked(the(frame, "Guard", Atspi.Role.CHECK_BOX)))
    act(the(frame, "Guard", Atspi.Role.CHECK_BOX), "Toggle")
    sheet = only_the_sheet(frame, "Turn Guard off?")
    act(the(sheet, "Turn Off", Atspi.Role.PUSH_BUTTON), "Press")
    gone(frame, "Turn Guard off?")
    wait_for("the Guard off", lambda: not is_checked(the(frame, "Guard", Atspi.Role.CHECK_BOX)))

    # Add App… opens the picker; a row's action guards that application.
    act(the(frame, "Add App…", Atspi.Role.PUSH_BUTTON), "Press")
    picker = only_the_sheet(frame, "Add Sensitive App")
    row = the(picker, "Secret", Atspi.Role.LIST_ITEM)
    act(row, Atspi.Action.get_action_name(row, 0))
    gone(frame, "Add Sensitive App")
    # Its row, and its remove button, which removes it.
    remove = the(frame, "Remove Secret", Atspi.Role.PUSH_BUTTON)
    act(remove, "Press")
    gone(frame, "Remove Secret")

    # The picker's Done closes it.
    act(the(frame, "Add App…", Atspi.Role.PUSH_BUTTON), "Press")
    picker = only_the_sheet(frame, "Add Sensitive App")
    act(the(picker, "Done", Atspi.Role.PUSH_BUTTON), "Press")
    gone(frame, "Add Sensitive App")

    # Prep for Recording is a button with a name and a press action.
    act(the(frame, "Prep for Recording", Atspi.Role.PUSH_BUTTON), "Press")

    # The settings popover is part of the window, with every item in it.
    act(the(frame, "Settings", Atspi.Role.PUSH_BUTTON), "Press")
    popover = only_the_sheet(frame, "Settings")
    for name in ("Enable Velmora on launch", "Open at login"):
        switch = the(popover, name, Atspi.Role.CHECK_BOX)
        if is_checked(switch):
            raise Failure("%r starts on" % name)
        act(switch, "Toggle")
        wait_for("%r on" % name, lambda: is_checked(the(popover, name, Atspi.Role.CHECK_BOX)))
        act(the(popover, name, Atspi.Role.CHECK_BOX), "Toggle")
        wait_for("%r off" % name, lambda: not is_checked(the(popover, name, Atspi.Role.CHECK_BOX)))

    act(the(popover, "Privacy Policy"), "Press")
    wait_for("the privacy page", lambda: any(u.endswith("/velmora/privacy") for u in urls(opened)))
    tiers = [o for o in reachable(popover) if o.get_role() == Atspi.Role.LINK and "/ month" in o.get_name()]
    if len(tiers) != 3:
        raise Failure("%d membership tiers reachable, expected 3" % len(tiers))
    for tier in tiers:
        before = len(urls(opened))
        act(tier, "Press")
        wait_for("the page of %r" % tier.get_name(), lambda: len(urls(opened)) > before)

    # App Quit Protection asks first (the popover closes); once enabled it shows on.
    act(the(popover, "App Quit Protection", Atspi.Role.CHECK_BOX), "Toggle")
    gone(frame, "Settings", Atspi.Role.DIALOG)
    sheet = only_the_sheet(frame, "Enable App Quit Protection?")
    act(the(sheet, "Enable", Atspi.Role.PUSH_BUTTON), "Press")
    gone(frame, "Enable App Quit Protection?")
    act(the(frame, "Settings", Atspi.Role.PUSH_BUTTON), "Press")
    popover = only_the_sheet(frame, "Settings")
    quit_protection = the(popover, "App Quit Protection", Atspi.Role.CHECK_BOX)
    if not is_checked(quit_protection):
        raise Failure("App Quit Protection is not on after its confirmation")
    act(quit_protection, "Toggle")
    wait_for("App Quit Protection off",
             lambda: not is_checked(the(popover, "App Quit Protection", Atspi.Role.CHECK_BOX)))

    # The one-time tip: its sheet in the window, or the page in the browser.
    tip = next((o for o in reachable(popover) if o.get_name().startswith("One-time tip")), None)
    if tip is None:
        raise Failure("no one-time tip entry in the settings")
    if tip.get_name().endswith("opens in your browser"):
        before = len(urls(opened))
        act(tip, "Press")
        wait_for("the tip page", lambda: len(urls(opened)) > before)
    else:
        act(tip, "Press")
        gone(frame, "Settings", Atspi.Role.DIALOG)
        card = wait_for("the one-time tip card", lambda: named(frame, "One-time tip", Atspi.Role.DIALOG))
        done = named(card, "Done", Atspi.Role.PUSH_BUTTON)
        if done is not None:
            act(done, "Press")
        gone(frame, "One-time tip", Atspi.Role.DIALOG)

    check_names(frame, "main window")
    print("controls checked:")
    for line in checked_controls:
        print("  " + line)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    try:
        main(sys.argv[1])
    except Failure as e:
        print("FAIL: %s" % e, file=sys.stderr)
        print("checked before the failure: %s" % "; ".join(checked_controls), file=sys.stderr)
        sys.exit(1)
