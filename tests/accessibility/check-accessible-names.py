#!/usr/bin/python3
"""Walks the accessibility tree of every window the showcase shows, as a screen reader reads it
over AT-SPI, and checks that each control that takes the focus is named by what a sighted user
reads beside it:

- its name is not empty, and says more than a bit number or a punctuation mark;
- a control with a label (the label's "labelled by" relation) has that label's text as its name
  (a combo box excepted: on Linux Qt names it by its current value, and a screen reader speaks
  the label relation);
- no control is named after the group box around it (Qt's fallback for a field without a label);
- no two controls of one window share a name, unless their labels do.

    check-accessible-names.py SHOWCASE

Runs under an X server and a session bus of its own (see run-accessibility-check.sh); waits for
each window to appear on the bus rather than for a fixed time.
"""
import os
import re
import subprocess
import sys
import time

import pyatspi

WAIT_S = 60
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_SLIDER, pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE,
}
WINDOW_ROLES = {pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT, pyatspi.ROLE_WINDOW}
GROUP_ROLES = {pyatspi.ROLE_PANEL, pyatspi.ROLE_GROUPING}


def wait_for(what, condition, process):
    deadline = time.monotonic() + WAIT_S
    while True:
        found = condition()
        if found:
            return found
        if process.poll() is not None:
            sys.exit(f"accessibility: the showcase ended with status {process.returncode} before its {what} was seen")
        if time.monotonic() > deadline:
            sys.exit(f"accessibility: no {what} on the bus within {WAIT_S} s")
        time.sleep(0.05)


def children(accessible):
    try:
        return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]
    except Exception:  # a window that went away while it was read
        return []


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    return next((app for app in children(desktop) if app is not None and app.name == name), None)


def showing_window(app, title):
    for window in children(app):
        if window is None or window.getRole() not in WINDOW_ROLES or window.name != title:
            continue
        window.clearCache()
        if window.getState().contains(pyatspi.STATE_SHOWING) and controls(window):
            return window
    return None


def controls(root, groups=()):
    """The focusable controls shown in root, each with the group boxes around it."""
    found = []
    for child in children(root):
        if child is None:
            continue
        role = child.getRole()
        state = child.getState()
        if not state.contains(pyatspi.STATE_SHOWING):
            continue
        if role in CONTROL_ROLES and state.contains(pyatspi.STATE_FOCUSABLE):
            found.append((child, groups))
            if role == pyatspi.ROLE_COMBO_BOX:
                continue  # its list and items are the value, not controls
        inner = groups + (child.name,) if role in GROUP_ROLES and child.name else groups
        found.extend(controls(child, inner))
    return found


def label_of(control):
    for relation in control.getRelationSet():
        if relation.getRelationType() != pyatspi.RELATION_LABELLED_BY:
            continue
        for i in range(relation.getNTargets()):
            target = relation.getTarget(i)
            if target.getRole() == pyatspi.ROLE_LABEL:
                return target.name
    return None


def spoken(text):
    return re.sub(r"\s+", " ", text.replace("&", "")).strip().rstrip(":").strip().casefold()


def check(window, what):
    problems = []
    named = {}
    found = controls(window)
    for control, groups in found:
        role = control.getRoleName()
        label = label_of(control)
        name = control.name or ""
        heard = label if label is not None else name
        where = f'{what}: {role} "{name}"'
        if len(re.findall(r"[^\W\d_]", heard)) < 2:
            problems.append(f"{where} has no usable name")
        if label is not None and control.getRole() != pyatspi.ROLE_COMBO_BOX and spoken(name) != spoken(label):
            problems.append(f'{where} is not named by its label "{label}"')
        if label is None and groups and spoken(name) == spoken(groups[-1]):
            problems.append(f"{where} is named after its group box")
        named.setdefault(spoken(heard), []).append(label)
    for heard, labels in named.items():
        if len(labels) > 1 and None in labels:
            problems.append(f'{what}: {len(labels)} controls are named "{heard}"')
    return problems, len(found)


def main():
    showcase = sys.argv[1]
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb")
    # The accessibility bus and its registry up before the showcase looks for them.
    pyatspi.Registry.getDesktop(0)
    process = subprocess.Popen([showcase], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               text=True, env=environment)
    problems = []
    windows = checked = 0
    try:
        name = os.path.basename(showcase)  # Qt's application name
        app = wait_for("application", lambda: application(name), process)
        for line in process.stdout:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "DONE":
                break
            if fields[0] != "SHOW":
                continue
            title, what = fields[1], fields[2]
            window = wait_for(f'window "{title}" ({what})', lambda: showing_window(app, title), process)
            found, count = check(window, what)
            problems += found
            windows += 1
            checked += count
            process.stdin.write("next\n")
            process.stdin.flush()
    finally:
        process.stdin.close()
        status = process.wait(timeout=WAIT_S)
    for problem in problems:
        print(problem)
    print(f"{windows} windows, {checked} controls checked; {len(problems)} problems.")
    if status != 0:
        sys.exit(f"accessibility: the showcase ended with status {status}")
    if windows == 0:
        sys.exit("accessibility: no window was checked")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
