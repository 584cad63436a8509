"""Lists every item of every note of the databases in a data directory, one
line per item: database, note id, item name and a digest of its stored
bytes. What differs from run to run is left out or named: time-date values
(type 0x0400) and the modification items are left out, an attachment's file
times are zeroed, and the ids new in each run (a note's universal id, a
database's replica id) stand as their database and note wherever an item
holds them, stored or in hex.
With --output FILE, prints FILE with those ids named the same way."""
import hashlib
import pathlib
import re
import sqlite3
import struct
import sys

VOLATILE_TYPES = {0x0400, 0x0401}
VOLATILE_NAMES = {b"$Revisions", b"$UpdatedBy"}
# The created and modified times of an attached file (value offsets).
FILE_TIMES = slice(22, 38)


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
    1), joined from its slices (format 2) or from the first slice in its row
    and the slices after it (format 3), those keyed by the note id and the
    slice's number in one integer (format 4 on)."""
    if db.execute("SELECT 1 FROM sqlite_master WHERE name = 'note_slices'").fetchone() is None:
        yield from db.execute("SELECT id, body FROM notes ORDER BY id")
        return
    columns = {row[1] for row in db.execute("PRAGMA table_info(notes)")}
    first = "n.first_slice" if "first_slice" in columns else "x''"
    keyed = "key" in {row[1] for row in db.execute("PRAGMA table_info(note_slices)")}
    for note_id, head in db.execute(f"SELECT n.id, {first} FROM notes n ORDER BY n.id"):
        if keyed:
            rest = db.execute("SELECT data FROM note_slices WHERE key BETWEEN ? AND ? ORDER BY key",
                              ((note_id << 32) + 1, (note_id << 32) + 0xFFFFFFFF))
        else:
            rest = db.execute("SELECT data FROM note_slices WHERE note_id = ? ORDER BY n", (note_id,))
        yield note_id, (head or b"") + b"".join(data for (data,) in rest)


def run_ids(data):
    """(stored bytes, name) of every id that is new in each run, both as
    stored and in hex as pages and texts show it (each pair of 32-bit words
    high word first): every note's universal id and every database's
    replica id."""
    for path in sorted(pathlib.Path(data).rglob("*.rzd")):
        db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
        try:
            ids = [(bytes(unid), f"<{path.name}:{note_id}>") for note_id, unid in
                   db.execute("SELECT id, unid FROM notes ORDER BY id")]
            ids += [(bytes(replica), f"<{path.name}:replica>") for (replica,) in db.execute("SELECT replica FROM header")]
        except sqlite3.DatabaseError:
            ids = []
        db.close()
        for stored, name in ids:
            if len(stored) % 8 != 0:
                continue
            words = struct.unpack(f"<{len(stored) // 4}I", stored)
            shown = "".join(f"{words[i + 1]:08X}{words[i]:08X}" for i in range(0, len(words), 2))
            yield stored, name.encode()
            yield shown.encode(), name.encode()


def named(value, ids):
    for stored, name in ids:
        value = value.replace(stored, name)
    return value


def main(data):
    ids = list(run_ids(data))
    for path in sorted(pathlib.Path(data).rglob("*.rzd")):
        db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
        for note_id, body in bodies(db):
            for name, form, value in items(body):
                kind = struct.unpack_from("<H", value)[0] if form == 0 and len(value) >= 2 else None
                if kind in VOLATILE_TYPES or name in VOLATILE_NAMES:
                    continue
                if name == b"$FILE" and len(value) >= FILE_TIMES.stop:
                    value = value[:FILE_TIMES.start] + bytes(FILE_TIMES.stop - FILE_TIMES.start) + value[FILE_TIMES.stop:]
                value = named(value, ids)
                digest = hashlib.sha256(value).hexdigest()[:24]
                print(f"{path.name} {note_id} {name.decode('latin-1')} {len(value)} {digest}")
        db.close()


def output(data, printed):
    # A note the run made and did not keep still shows its id: each other
    # id of 32 hex digits is named by its first place in the text.
    text = named(pathlib.Path(printed).read_bytes(), list(run_ids(data)))
    others = {}
    text = re.sub(rb"\b[0-9A-F]{32}\b", lambda m: others.setdefault(m.group(0), b"<id %d>" % len(others)), text)
    sys.stdout.buffer.write(text)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[2] == "--output":
        output(sys.argv[1], sys.argv[3])
    else:
        main(sys.argv[1])
