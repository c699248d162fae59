#!/usr/bin/env python3
"""Figures of quorvane-admin for bench/ADMIN.md: the demo office's generation time, and a backup
of a database of 1,000,000 charges while a second process keeps saving charges through the
program's store (the admin tests' writer), with the longest time one of those saves waited.

usage: python3 bench/admin_bench.py [BUILD_DIR]"""
import os, sqlite3, statistics, subprocess, sys, tempfile, time

build = sys.argv[1] if len(sys.argv) > 1 else 'build'
admin = os.path.join(build, 'quorvane', 'quorvane-admin')
writer_program = os.path.join(build, 'tests', 'test_admin')


def demo_seconds():
    with tempfile.TemporaryDirectory() as d:
        t = time.monotonic()
        subprocess.run([admin, 'demo', os.path.join(d, 'database')], check=True, stdout=subprocess.DEVNULL)
        return time.monotonic() - t


def main():
    runs = [demo_seconds() for _ in range(3)]
    print(f'demo office: median {statistics.median(runs):.2f} s of {len(runs)} runs')
    with tempfile.TemporaryDirectory() as d:
        db = os.path.join(d, 'database')
        subprocess.run([admin, 'demo', db], check=True, stdout=subprocess.DEVNULL)
        house = '翠湖花园翠湖1号楼1101'
        con = sqlite3.connect(os.path.join(db, 'quorvane.db'))
        have = con.execute('SELECT count(*) FROM tabsmoney').fetchone()[0]
        rows = ((f'SB{n:07d}', '测试', 3.7, '2026-01-01', '2026-02-01', n, n - 1, 1, 3.7, 3.7, house)
                for n in range(1, 1_000_001 - have))
        con.executemany('INSERT INTO tabsmoney VALUES (?,?,?,?,?,?,?,?,?,?,?)', rows)
        con.commit()
        total = con.execute('SELECT count(*) FROM tabsmoney').fetchone()[0]
        con.close()
        size = os.path.getsize(os.path.join(db, 'quorvane.db')) / 1e6
        env = dict(os.environ, QUORVANE_ADMIN_ROLE='writer', QUORVANE_ADMIN_DB=db, QUORVANE_ADMIN_HOUSE=house)
        writer = subprocess.Popen([writer_program], env=env, stdout=subprocess.PIPE, text=True)
        lines = [writer.stdout.readline() for _ in range(200)]  # the saves' own pace first
        before = int(lines[-1].split()[2])
        t = time.monotonic()
        out = subprocess.run([admin, 'backup', '--db', db], check=True, capture_output=True, text=True).stdout.strip()
        took = time.monotonic() - t
        writer.kill()
        last = writer.stdout.read().strip().splitlines()[-1]
        saved, longest = int(last.split()[1]), int(last.split()[2])
        print(f'backup of {total:,} water charges ({size:.0f} MB): {took:.2f} s; {out}')
        print(f'concurrent saves: {saved} saved, longest wait {longest} ms (before the backup began: {before} ms)')


main()
