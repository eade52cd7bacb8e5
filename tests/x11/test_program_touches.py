"""What the program touches while a learner uses it: under strace on a real X
server it creates, writes, renames, links or changes no file, not even by a
failed attempt, and connects to nothing but the X server and the desktop's
session bus (where Qt looks for a screen reader). The session answers, resets,
opens the About and the Properties window and the answer box's context menu;
a second session, with Qt's JPEG plugin missing, shows the error box."""

import glob
import os
import re
import sys
import tempfile

from answerbox import CAPTION, start_program
from programcopy import copy_without_jpeg
from Xlib import X
from Xlib.error import XError
from xharness import desktop, wait_for


def viewable_windows(desk):
    """The mapped children of the root window (top-level windows and menus)."""
    found = set()
    for window in desk.x().screen().root.query_tree().children:
        try:
            if window.get_attributes().map_state == X.IsViewable:
                found.add(window.id)
        except XError:
            pass  # gone since the list was read
    return found

PROGRAM = sys.argv[1]
# Every system call that creates, writes, renames, links or changes a file,
# or opens a socket; with -yy strace names each descriptor's file or socket.
TRACED = ("%file,write,writev,pwrite64,pwritev,pwritev2,ftruncate,fallocate,fchmod,fchown,"
          "fsetxattr,fremovexattr,copy_file_range,sendfile,splice,socket,socketpair,connect,bind,"
          "listen,accept,accept4,sendto,sendmsg")
WRITE_FLAGS = re.compile(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|O_TMPFILE")
CHANGES_BY_NAME = re.compile(
    r"\b(creat|truncate|rename|renameat2?|link|linkat|symlink|symlinkat|unlink|unlinkat|rmdir|"
    r"mkdir|mkdirat|mknod|mknodat|chmod|fchmodat|chown|lchown|fchownat|utime|utimes|utimensat|"
    r"futimesat|setxattr|lsetxattr|removexattr|lremovexattr)\(")
WRITES_BY_DESCRIPTOR = re.compile(
    r"\b(write|writev|pwrite64|pwritev2?|ftruncate|fallocate|fchmod|fchown|fsetxattr|fremovexattr|"
    r"copy_file_range|sendfile|splice)\((\d+)<([^>]*)>")
# Descriptors a write may go to: the X connection, the bus, pipes, the
# terminal, Qt's event descriptors and shared-memory images.
HARMLESS_TARGETS = re.compile(r"^(UNIX|socket|pipe|anon_inode|/dev/null|/dev/pts/|/dev/tty|/memfd:)")


def traced(desk, program, log):
    return desk.start(
        # One trace file per thread: a call that another thread's call
        # interrupts would otherwise be split over two lines, its result
        # apart from its arguments.
        "strace", "-ff", "-qq", "-yy", "-o", log, "-e", f"trace={TRACED}", program,
        # The leak checker cannot run under ptrace; the other tests run it.
        env=dict(desk.env, ASAN_OPTIONS=(desk.env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")),
    )


def learner_session(desk, program, log):
    process = traced(desk, program, log)
    window = desk.find_window(CAPTION, 20)
    desk.activate(window, "the main window")
    # Answers, a reset with the hidden code, and the About window.
    desk.run("xdotool", "key", "--delay", "30", "Tab", "5", "6", "Return", "1", "2", "Return",
             "4", "8", "7", "3", "6", "2", "Tab", "Tab", "space")
    about = desk.find_window("^О разработчике$")
    desk.activate(about, "About")
    desk.run("xdotool", "key", "alt+F4")
    wait_for(lambda: not desk.visible("^О разработчике$"), 10, what="About hidden")
    # The answer box's context menu, by keyboard, closed once it is on screen.
    desk.activate(window, "the main window")
    before = viewable_windows(desk)
    desk.run("xdotool", "key", "Menu")
    wait_for(lambda: viewable_windows(desk) - before, 10, what="the context menu")
    desk.run("xdotool", "key", "Escape")
    wait_for(lambda: not viewable_windows(desk) - before, 10, what="the context menu closed")
    # Опции, then Свойства, with the mouse.
    mx, my = desk.client_geometry(window)[:2]
    desk.run("xdotool", "mousemove", "--sync", str(mx + 22), str(my + 9), "click", "1")
    desk.run("xdotool", "mousemove", "--sync", str(mx + 40), str(my + 30), "click", "1")
    properties = desk.find_window("^Свойства$")
    desk.activate(properties, "Properties")
    desk.run("xdotool", "key", "Down", "alt+F4")
    desk.end_program(process, window)


def error_box_session(desk, program, log):
    process = traced(desk, copy_without_jpeg(program, os.path.dirname(log)), log)
    window = desk.find_window(CAPTION, 20)
    desk.activate(window, "the main window")
    desk.run("xdotool", "key", "--delay", "30", "Tab", *"487362", "Tab", "Tab", "space")
    box = desk.find_window("^multiplication-drill$")
    desk.activate(box, "the error box")
    desk.run("xdotool", "key", "Return")
    desk.end_program(process, window)


def check_trace(log, bus, runtime):
    writes, connections, sockets, opened = [], [], set(), set()
    lines = []
    for trace in sorted(glob.glob(log + ".*")):
        lines += open(trace, encoding="utf-8", errors="replace").read().splitlines()
    assert lines, "strace wrote no trace"
    for line in lines:
        # Qt makes sure the desktop's runtime folder exists; it always does
        # here, so the attempt creates nothing.
        if re.search(rf'mkdir\("{re.escape(runtime)}", 0700\)\s+= -1 EEXIST', line):
            continue
        if re.search(r"\b(open|openat|openat2)\(", line):
            path = re.search(r'"([^"]*)"', line).group(1)
            opened.add(path)
            if WRITE_FLAGS.search(line) and path != "/dev/null":
                writes.append(line)  # a failed attempt counts too
        if CHANGES_BY_NAME.search(line):
            writes.append(line)
        written = WRITES_BY_DESCRIPTOR.search(line)
        # Standard output and error are the caller's, wherever they lead.
        if written and written.group(2) not in ("1", "2") and not HARMLESS_TARGETS.search(written.group(3)):
            writes.append(line)
        if re.search(r"\bsocket(pair)?\(", line):
            sockets.add(re.search(r"socket(?:pair)?\((\w+)", line).group(1))
        if re.search(r"\bconnect\(", line):
            connections.append(line)
    print("socket families:", sorted(sockets))
    for line in connections:
        print("connect:", line)
    assert not writes, "wrote or changed files:\n" + "\n".join(writes)
    assert sockets <= {"AF_UNIX"}, f"network sockets: {sockets}"
    for line in connections:
        target = re.search(r'sun_path=@?"([^"]*)"', line)
        assert target, line
        assert target.group(1).startswith("/tmp/.X11-unix/X") or target.group(1) == bus, line
    return opened


def main():
    work = tempfile.mkdtemp(prefix="drill-strace-")
    for name, session in (("learner", learner_session), ("error box", error_box_session)):
        folder = os.path.join(work, name.replace(" ", "-"))
        os.makedirs(folder)
        log = os.path.join(folder, "trace")
        with desktop() as desk:
            bus = desk.env["DBUS_SESSION_BUS_ADDRESS"].split("path=", 1)[-1]
            runtime = desk.env["XDG_RUNTIME_DIR"]
            session(desk, PROGRAM, log)
        opened = check_trace(log, bus, runtime)
        # Qt's Russian texts are loaded on first need (a context menu, an
        # error box, a scrolling window): in the second session only the
        # error box can have asked for them.
        assert any(p.endswith("qtbase_ru.qm") for p in opened), f"{name}: Qt's translation never read"
        print(f"ok ({name} session): no file written or changed, only the X server and the session bus")


if __name__ == "__main__":
    main()
