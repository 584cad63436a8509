"""Lists every item of every note of the databases in a data directory, one
line per item: database, note id, item name and a digest of its stored
bytes. Time-date values (type 0x0400) and the modification items are
left out: they differ from run to run."""
import hashlib
import pathlib
import sqlite3
import struct
import sys

VOLATILE_TYPES = {0x0400, 0x0401}
VOLATILE_NAMES = {b"$Revisions", b"$UpdatedBy"}


def items(body):
    if body is None or len(body) < 8:
        return
    _, _, count = struct.unpack_from("<HHI", body, 0)
    at = 8
    for _ in range(count):
        _, name_length, stored, _, form, _ = struct.unpack_from("<HHIIBB", body, at)
        at += 14
        name = body[at:at + name_length]
        at += name_length
        value = body[at:at + stored]
        at += stored
        yield name, form, value


def bodies(db):
    """(note id, body) of every note: the body whole in its row (store format
    1) or joined from its slices."""
    if db.execute("SELECT 1 FROM sqlite_master WHERE name = 'note_slices'").fetchone() is None:
        yield from db.execute("SELECT id, body FROM notes ORDER BY id")
        return
    rows = db.execute("SELECT s.note_id, s.data FROM notes n JOIN note_slices s ON s.note_id = n.id "
                      "ORDER BY s.note_id, s.n")
    note_id, body = None, b""
    for row_id, data in rows:
        if row_id != note_id and note_id is not None:
            yield note_id, body
            body = b""
        note_id = row_id
        body += data
    if note_id is not None:
        yield note_id, body


def main(data):
    for path in sorted(pathlib.Path(data).rglob("*.nsf")):
        db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
        for note_id, body in bodies(db):
            for name, form, value in items(body):
                kind = struct.unpack_from("<H", value)[0] if form == 0 and len(value) >= 2 else None
                if kind in VOLATILE_TYPES or name in VOLATILE_NAMES:
                    continue
                digest = hashlib.sha256(value).hexdigest()[:24]
                print(f"{path.name} {note_id} {name.decode('latin-1')} {len(value)} {digest}")
        db.close()


if __name__ == "__main__":
    main(sys.argv[1])
