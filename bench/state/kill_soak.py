#!/usr/bin/env python3
"""Kill soak of the save store: a child saves in a loop and is killed with
SIGKILL at a random moment, thousands of times. After every kill the store
must parse and hold either the last value the child reported as saved or the
one it was writing. Prints the number of kills and of bad files (target 0).

With --mode behind the child uses the write-behind writer, which may still
hold the last few saves when it dies: the value must then never go back and
never pass the one being written.

    bench/state/kill_soak.py BUILD_DIR/bench/state/save_soak_child [--kills 2000] [--mode run|behind]
"""
import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("child")
    parser.add_argument("--kills", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--max-delay-ms", type=float, default=60)
    parser.add_argument("--mode", choices=["run", "behind"], default="run")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    data = tempfile.mkdtemp(prefix="md-kill-soak-")
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    kills = bad = 0
    last_saved = -1
    on_disk = -1
    try:
        while kills < args.kills:
            child = subprocess.Popen([args.child, data, args.mode], stdout=subprocess.PIPE, env=env)
            # Wait until it saves at least once, so the kill lands mid-loop.
            first = child.stdout.readline()
            time.sleep(rng.uniform(0, args.max_delay_ms) / 1000)
            child.send_signal(signal.SIGKILL)
            rest = child.stdout.read()
            child.wait()
            kills += 1
            reported = [int(x) for x in (first + rest).split()]
            if reported:
                last_saved = reported[-1]
            check = subprocess.run([args.child, data, "check"], capture_output=True, text=True, env=env)
            words = check.stdout.split()
            ok = check.returncode == 0 and words[:1] == ["ok"]
            value = int(words[1]) if ok else None
            if args.mode == "run":
                good = ok and value in (last_saved, last_saved + 1)
            else:
                good = ok and on_disk <= value <= last_saved + 1
            if not good:
                bad += 1
                print(f"kill {kills}: bad store ({check.stdout.strip()}), last saved {last_saved}",
                      file=sys.stderr)
                keep = data + f".bad-{kills}"
                shutil.copytree(data, keep)
            elif value is not None:
                last_saved = on_disk = value
            if kills % 250 == 0:
                print(f"{kills} kills, {bad} bad, value {last_saved}", file=sys.stderr)
    finally:
        leftovers = [n for n in os.listdir(data) if n.startswith("preferences.json.corrupt")]
        shutil.rmtree(data, ignore_errors=True)
    print(f"mode {args.mode} kills {kills} bad {bad} corrupt-files-moved-aside {len(leftovers)} final-value {last_saved}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
