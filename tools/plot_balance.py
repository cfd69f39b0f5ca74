#!/usr/bin/env python3
"""Plots an autoplay report: curves.png beside timeline.csv in each report folder.

    tools/plot_balance.py REPORT_DIR [REPORT_DIR ...] [--out FILE]

With several folders the curves of every run share one figure (one line per run, labelled with
the folder name), which is how docs/balance/ compares the profiles.
"""
import argparse
import csv
import math
import os
import sys

try:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:
    sys.exit("plot_balance: python3-matplotlib is not installed")


def read(folder):
    path = os.path.join(folder, "timeline.csv")
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    if not rows:
        raise ValueError(path + " has no rows")
    return rows


def column(rows, name):
    return [float(r[name]) for r in rows]


def plot(runs, out):
    calendar = any(column(rows, "days")[-1] > 1.5 for _, rows in runs)
    fig, axes = plt.subplots(2, 2, figsize=(10, 7), dpi=80)
    panels = [
        ("highestType", "highest type", False),
        ("earnPerSec", "coins per second", True),
        ("level", "player level", False),
        ("fill", "coop fill (chickens / places)", False),
    ]
    for ax, (key, title, log) in zip(axes.flat, panels):
        for label, rows in runs:
            hours = column(rows, "minutes")
            hours = [m / 60 for m in hours]
            if key == "fill":
                values = [float(r["chickens"]) / max(1.0, float(r["capacity"])) for r in rows]
            else:
                values = column(rows, key)
            if log:
                values = [v if v > 0 else math.nan for v in values]
            ax.plot(hours, values, label=label, linewidth=1.2)
        ax.set_title(title)
        ax.set_xlabel("hours played")
        if log:
            ax.set_yscale("log")
        ax.grid(True, alpha=0.3)
    axes.flat[0].legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(out)
    plt.close(fig)
    if calendar:
        fig, ax = plt.subplots(figsize=(6, 3.5), dpi=80)
        for label, rows in runs:
            ax.plot(column(rows, "days"), column(rows, "highestType"), label=label)
        ax.set_xlabel("calendar days")
        ax.set_ylabel("highest type")
        ax.grid(True, alpha=0.3)
        ax.legend(fontsize=8)
        fig.tight_layout()
        root, ext = os.path.splitext(out)
        fig.savefig(root + "-days" + ext)
        plt.close(fig)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folders", nargs="+")
    parser.add_argument("--out", help="the PNG (default: curves.png in the only folder)")
    args = parser.parse_args()
    if not args.out and len(args.folders) != 1:
        parser.error("--out is needed with several folders")
    out = args.out or os.path.join(args.folders[0], "curves.png")
    try:
        runs = [(os.path.basename(os.path.normpath(f)), read(f)) for f in args.folders]
    except (OSError, ValueError, KeyError) as e:
        sys.exit("plot_balance: %s" % e)
    plot(runs, out)


if __name__ == "__main__":
    main()
