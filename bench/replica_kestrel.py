#!/usr/bin/env python3
"""Makes a large KESTREL trajectory file by repeating the data rows of a smaller one.

Copy k is shifted in time by k times the source's span (last time + one step), so the
instants continue without a gap, and its identifiers by k times the largest identifier,
so that every vehicle stays distinct. Everything else is copied byte for byte.

usage: replica_kestrel.py SOURCE.txt OUT.txt --rows N
"""
import argparse
from decimal import Decimal


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("source")
    ap.add_argument("out")
    ap.add_argument("--rows", type=int, default=10_000_000, help="rows to write at least (default 10 M)")
    a = ap.parse_args()

    with open(a.source, "rb") as f:
        lines = f.read().split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    lines = [l[:-1] if l.endswith(b"\r") else l for l in lines]
    header, rows = lines[:3], [l for l in lines[3:] if l.strip()]
    names = header[1].split(b"\t")
    ti, ii = names.index(b"istante"), names.index(b"identificativo")
    parsed = []
    for r in rows:
        f = r.split(b"\t")
        parsed.append((f, Decimal(f[ti].decode().replace(",", ".")), int(f[ii])))
    times = sorted({t for _, t, _ in parsed})
    step = times[1] - times[0]
    span = times[-1] + step - times[0]
    max_id = max(i for _, _, i in parsed)

    copies = -(-a.rows // len(parsed))
    with open(a.out, "wb") as out:
        out.write(b"\n".join(header) + b"\n")
        for k in range(copies):
            shift, id_shift = span * k, max_id * k
            cache = {}
            for f, t, i in parsed:
                text = cache.get(t)
                if text is None:
                    text = cache[t] = str(t + shift).replace(".", ",").encode()
                g = list(f)
                g[ti] = text
                g[ii] = str(i + id_shift).encode()
                out.write(b"\t".join(g) + b"\n")
    print(f"{a.out}: {copies * len(parsed)} rows ({copies} copies of {len(parsed)})")


if __name__ == "__main__":
    main()
