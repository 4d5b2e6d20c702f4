#!/usr/bin/python3
"""Times earcut (through its Debian Python binding) on outlines read from a file, for
bench_vs_earcut: one outline per line, "x y x y ...". For each outline it prints one line:
"<points> <median µs, call overhead taken off> <triangles>".

The binding's own cost (turning the array into a ring, the call, the result array) is measured on a
triangle and taken off every median, so what remains is earcut's work."""
import sys
import time

import mapbox_earcut
import numpy as np


def median_us(fn, repeats):
    times = []
    for _ in range(repeats):
        t0 = time.perf_counter_ns()
        fn()
        times.append(time.perf_counter_ns() - t0)
    times.sort()
    return times[len(times) // 2] / 1000.0


def main():
    outlines = []
    with open(sys.argv[1]) as f:
        for line in f:
            values = [float(v) for v in line.split()]
            if values:
                outlines.append(np.array(values, dtype=np.float32).reshape(-1, 2))
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    triangle = np.array([[0, 0], [1, 0], [0, 1]], dtype=np.float32)
    ring3 = np.array([3], dtype=np.uint32)
    overhead = median_us(lambda: mapbox_earcut.triangulate_float32(triangle, ring3), repeats * 10)
    for pts in outlines:
        ring = np.array([len(pts)], dtype=np.uint32)
        run = lambda: mapbox_earcut.triangulate_float32(pts, ring)
        run()  # warm up
        t = median_us(run, repeats)
        print(f"{len(pts)} {max(t - overhead, 0.0):.3f} {len(run()) // 3}", flush=True)
    print(f"overhead {overhead:.3f}", flush=True)


if __name__ == "__main__":
    main()
