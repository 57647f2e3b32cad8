"""Prints what a screen reader reads of an application's windows over AT-SPI: one line per
accessible, indented by depth, as role, name and description separated by tabs.
Usage: accessibility-tree.py <application name>"""
import sys
import time

import pyatspi


def application(name):
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.1)
    sys.exit(f"accessibility-tree: no application named {name!r} on the accessibility bus")


def show(accessible, depth):
    print("  " * depth + "\t".join(
        (accessible.getRoleName(), accessible.name or "", accessible.description or "")))
    for child in accessible:
        if child is not None:
            show(child, depth + 1)


show(application(sys.argv[1]), 0)
