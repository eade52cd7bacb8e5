"""What the program touches while a learner uses it: under strace on a real X
server it opens no file for writing, and connects to nothing but the X
server and the desktop's session bus (where Qt looks for a screen reader)."""

import glob
import os
import re
import sys
import tempfile

from xharness import desktop, wait_for

PROGRAM = sys.argv[1]
WRITE_FLAGS = re.compile(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND")


def main():
    log = os.path.join(tempfile.mkdtemp(prefix="drill-strace-"), "trace")
    with desktop() as desk:
        bus = desk.env["DBUS_SESSION_BUS_ADDRESS"].split("path=", 1)[-1]
        program = desk.start(
            # One trace file per thread: a call that another thread's call
            # interrupts would otherwise be split over two lines, its result
            # apart from its arguments.
            "strace", "-ff", "-qq", "-o", log,
            "-e", "trace=open,openat,creat,truncate,rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat,socket,connect,bind,sendto",
            PROGRAM,
            # The leak checker cannot run under ptrace; the other tests run it.
            env=dict(desk.env, ASAN_OPTIONS=(desk.env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")),
        )
        window = desk.find_window("Тренажер таблицы умножния")
        desk.run("xdotool", "windowactivate", "--sync", window)
        # A learner's session: answers, a reset, the hidden code.
        desk.run("xdotool", "key", "--delay", "30", "Tab", "5", "6", "Return", "1", "2", "Return",
                 "4", "8", "7", "3", "6", "2", "Tab", "Tab", "space")
        about = desk.find_window("^О разработчике$")
        desk.run("xdotool", "windowactivate", "--sync", about)
        desk.run("xdotool", "key", "alt+F4")
        desk.run("xdotool", "windowactivate", "--sync", window)
        desk.run("xdotool", "key", "alt+F4")
        assert program.wait(20) == 0

    lines = []
    for trace in sorted(glob.glob(log + ".*")):
        lines += open(trace, encoding="utf-8", errors="replace").read().splitlines()
    assert lines, "strace wrote no trace"
    writes, connections, sockets = [], [], set()
    for line in lines:
        if re.search(r"\b(open|openat|creat)\(", line) and WRITE_FLAGS.search(line) and "= -1" not in line:
            path = re.search(r'"([^"]*)"', line).group(1)
            if path != "/dev/null":
                writes.append(line)
        if re.search(r"\b(truncate|rename|renameat2?|unlink|unlinkat|mkdir|mkdirat)\(", line) and "= -1" not in line:
            writes.append(line)
        if re.search(r"\bsocket\(", line):
            sockets.add(re.search(r"socket\((\w+)", line).group(1))
        if re.search(r"\bconnect\(", line):
            connections.append(line)

    print("socket families:", sorted(sockets))
    for line in connections:
        print("connect:", line)
    assert not writes, "opened for writing:\n" + "\n".join(writes)
    assert sockets <= {"AF_UNIX"}, f"network sockets: {sockets}"
    for line in connections:
        target = re.search(r'sun_path=@?"([^"]*)"', line)
        assert target, line
        assert target.group(1).startswith("/tmp/.X11-unix/X") or target.group(1) == bus, line
    print("ok: no file written, only the X server and the session bus")


if __name__ == "__main__":
    main()
