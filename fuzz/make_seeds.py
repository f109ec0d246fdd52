#!/usr/bin/env python3
"""Writes seed inputs for the fuzz targets: old binary tables of every shape the tests use, level
files, and automation protocol sessions, into DIR/nrbf, DIR/level and DIR/protocol."""
import os
import struct
import sys


def lps(s):
    b = s.encode()
    n, out = len(b), bytearray()
    while True:
        part = n & 0x7F
        n >>= 7
        out.append(part | (0x80 if n else 0))
        if not n:
            return bytes(out) + b


def header(root=1):
    return bytes([0]) + struct.pack('<iiii', root, -1, 1, 0)


def table(columns, prim=8, fmt='<i', rank_lengths=None):
    lengths = rank_lengths or [len(columns), len(columns[0]) if columns else 0]
    body = bytes([7]) + struct.pack('<i', 1) + bytes([2]) + struct.pack('<i', len(lengths))
    body += b''.join(struct.pack('<i', n) for n in lengths) + bytes([0, prim])
    body += b''.join(struct.pack(fmt, v) for col in columns for v in col)
    return header() + body + bytes([11])


def main(out):
    nrbf = {
        'table': table([[0, 1, 1, 7], [0, 0, 2, 6]]),
        'empty': table([]),
        'int64': table([[1, 2], [3, 4]], prim=9, fmt='<q'),
        'rank3': table([[0, 1, 2, 3]], rank_lengths=[2, 1, 2]),
        'single': header() + bytes([15]) + struct.pack('<iib', 1, 3, 8) + struct.pack('<iii', 4, 5, 6) + bytes([11]),
        'string': header() + bytes([6]) + struct.pack('<i', 1) + lps('[[0,1]]') + bytes([11]),
        'jagged': header() + bytes([7]) + struct.pack('<ibi', 1, 1, 1) + struct.pack('<i', 2) + bytes([7, 8])
        + bytes([9]) + struct.pack('<i', 2) + bytes([9]) + struct.pack('<i', 3)
        + bytes([15]) + struct.pack('<iib', 2, 2, 8) + struct.pack('<ii', 1, 2)
        + bytes([15]) + struct.pack('<iib', 3, 1, 8) + struct.pack('<i', 3) + bytes([11]),
        'class': header() + bytes([12]) + struct.pack('<i', 2) + lps('Lib') + bytes([5]) + struct.pack('<i', 1) + lps('A.B')
        + struct.pack('<i', 2) + lps('n') + lps('s') + bytes([0, 1, 8]) + struct.pack('<i', 2)
        + struct.pack('<i', 42) + bytes([6]) + struct.pack('<i', 3) + lps('x') + bytes([11]),
        'objects': header() + bytes([16]) + struct.pack('<ii', 1, 4) + bytes([10, 13, 2, 9]) + struct.pack('<i', 2)
        + bytes([6]) + struct.pack('<i', 2) + lps('y') + bytes([11]),
    }
    level = {
        'two': '[[0,1,1,7],[0,0,2,6]]', 'null': 'null', 'empty': '[]', 'rows0': '[[],[]]',
        'ragged': '[[0,1],[2]]', 'outside': '[[0,12]]', 'spaces': ' [ [0 , 1] ,\n[2,3] ] ', 'neg': '[[-1,-2147483648]]',
    }
    for sub, files in (('nrbf', nrbf), ('level', level)):
        os.makedirs(os.path.join(out, sub), exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(out, sub, name), 'wb') as f:
                f.write(data if isinstance(data, bytes) else data.encode())




def protocol_seeds(out):
    """Command lines of the automation protocol, a session per file."""
    sessions = [
        ['{"cmd":"state"}'],
        ['{"cmd":"ui","name":"Buy"}', '{"cmd":"drag","from":4,"to":0}', '{"cmd":"store"}'],
        ['{"cmd":"set","key":"Coin","int":100000}', '{"cmd":"restart"}', '{"cmd":"ui","name":"Buy"}',
         '{"cmd":"ui","name":"AutoMerge"}', '{"cmd":"drag","from":0,"to":"trash"}'],
        ['{"cmd":"pointer","action":"down","x":360,"y":400}', '{"cmd":"pointer","action":"move","x":300,"y":500}',
         '{"cmd":"pointer","action":"up","x":300,"y":500}', '{"cmd":"frames","n":3}'],
        ['{"cmd":"set","key":"ScrapersData","string":"3|3|0|-1|1|"}', '{"cmd":"restart"}', '{"cmd":"tap","cell":3}'],
        ['{"cmd":"ui","name":"Drop"}', '{"cmd":"seconds","s":0.1}', '{"cmd":"until","phase":"won","max_s":0.1}'],
        ['{"cmd":"key","key":"R"}', '{"cmd":"set","key":"x","float":1.5}', '{"cmd":"set","key":"y","int":18446744073709551615}'],
    ]
    os.makedirs(out, exist_ok=True)
    for i, s in enumerate(sessions):
        with open(os.path.join(out, "session%d.txt" % i), "w") as f:
            f.write("\n".join(s) + "\n")


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'seeds')
    protocol_seeds(os.path.join(sys.argv[1] if len(sys.argv) > 1 else 'seeds', 'protocol'))
