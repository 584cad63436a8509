#!/usr/bin/python3
"""The JSON-RPC 2.0 exchange cases, sent by vorta scripts through the
session's JSONScript and checked with Python's json.

Usage: jsonrpc_exchange.py <vorta program> <work directory>
Each case is run once against the session alone and once with "rtc."
methods over a saved document. Every printed reply must be JSON-RPC 2.0:
"jsonrpc" "2.0", exactly one of result and error, the request's id, one
reply per request with an id, a null id only on the error of a failing
notification or of a request that cannot be read, and -32021 for every
request with an id after a failure. The expected codes are listed per case.
"""
import json
import os
import subprocess
import sys

R = 'rtc.AppendText'

# (name, request text, expected replies as (id, code); code 0 is a result).
SESSION_CASES = [
    ('positional', '{"jsonrpc":"2.0","method":"subtract","params":[42,23],"id":1}', [(1, -32601)]),
    ('named', '{"jsonrpc":"2.0","method":"subtract","params":{"subtrahend":23,"minuend":42},"id":3}',
     [(3, -32601)]),
    ('notification', '{"jsonrpc":"2.0","method":"update","params":[1,2,3,4,5]}', [(None, -32601)]),
    ('unknown', '{"jsonrpc":"2.0","method":"foobar","id":"1"}', [('1', -32601)]),
    ('invalid json', '{"jsonrpc":"2.0","method":"foobar,"params":"bar","baz]', [(None, -32700)]),
    ('invalid request', '{"jsonrpc":"2.0","method":1,"params":"bar"}', [(None, -32600)]),
    ('empty batch', '[]', [(None, -32600)]),
    ('batch of one', '[1]', [(None, -32600)]),
    ('batch of three', '[1,2,3]', [(None, -32600)] * 3),
    ('mixed batch',
     '[{"jsonrpc":"2.0","method":"sum","params":[1,2,4],"id":"1"},'
     '{"jsonrpc":"2.0","method":"notify_hello","params":[7]},'
     '{"jsonrpc":"2.0","method":"subtract","params":[42,23],"id":"2"},'
     '{"foo":"boo"},'
     '{"jsonrpc":"2.0","method":"get_data","id":"9"}]',
     [('1', -32601), ('2', -32021), ('9', -32021)]),
    ('notifications only',
     '[{"jsonrpc":"2.0","method":"notify_sum","params":[1,2,4]},'
     '{"jsonrpc":"2.0","method":"notify_hello","params":[7]}]',
     [(None, -32601)]),
]

DOCUMENT_CASES = [
    ('positional', '{"jsonrpc":"2.0","method":"%s","params":["x"],"id":1}' % R, [(1, 0)]),
    ('named', '{"jsonrpc":"2.0","method":"%s","params":{"Text":"y"},"id":3}' % R, [(3, 0)]),
    ('notification', '{"jsonrpc":"2.0","method":"%s","params":["z"]}' % R, []),
    ('unknown', '{"jsonrpc":"2.0","method":"rtc.Foobar","id":"1"}', [('1', -32601)]),
    ('invalid json', '{"jsonrpc":"2.0","method":"rtc.Foobar,"params":"bar","baz]', [(None, -32700)]),
    ('invalid request', '{"jsonrpc":"2.0","method":1,"params":"bar"}', [(None, -32600)]),
    ('empty batch', '[]', [(None, -32600)]),
    ('batch of one', '[1]', [(None, -32600)]),
    ('batch of three', '[1,2,3]', [(None, -32600)] * 3),
    ('mixed batch',
     '[{"jsonrpc":"2.0","method":"%s","params":["a"],"id":"1"},'
     '{"jsonrpc":"2.0","method":"%s","params":["b"]},'
     '{"jsonrpc":"2.0","method":"rtc.Subtract","params":[42,23],"id":"2"},'
     '{"foo":"boo"},'
     '{"jsonrpc":"2.0","method":"rtc.GetCount","params":["Paragraph"],"id":"9"},'
     '{"jsonrpc":"2.0","method":"rtc.Remove","id":"10"}]' % (R, R),
     [('1', 0), ('2', -32601), ('9', -32021), ('10', -32021)]),
    ('notifications only',
     '[{"jsonrpc":"2.0","method":"%s","params":["c"]},{"jsonrpc":"2.0","method":"%s","params":["d"]}]' % (R, R),
     []),
    ('absent params', '{"jsonrpc":"2.0","method":"%s","id":11}' % R, [(11, -32602)]),
    # A text of 65,340 bytes is taken whole; one longer is refused, never cut.
    ('text at the limit', '{"jsonrpc":"2.0","method":"%s","params":["%s"],"id":12}' % (R, 'Ä' * 32670), [(12, 0)]),
    ('text over the limit', '{"jsonrpc":"2.0","method":"%s","params":["%s"],"id":13}' % (R, 'Ä' * 32671),
     [(13, -32602)]),
]


def script(cases, with_document):
    steps = []
    note = ''
    if with_document:
        steps += [
            {"document": {"db": "exchange.rzd", "create": True, "items": {"Subject": "Exchange"}}, "as": "doc"},
            {"create": "KeldoRTItem", "as": "item"},
            {"call": "item.ConnectBackend", "args": ["$doc", "Body", True]},
            {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
            {"call": "all.AppendText", "args": ["Hello"]},
            {"call": "item.Save"},
            {"save": "doc", "as": "id"},
        ]
        note = '$id'
    steps.append({"create": "KeldoSession", "as": "session"})
    # A path that begins with a blank names no database.
    path = 'exchange.rzd' if with_document else ' '
    for n, (_, request, _) in enumerate(cases):
        steps.append({"call": "session.JSONScript", "args": ["", path, note, request, with_document],
                      "as": "r%d" % n})
        steps.append({"print": ["CASE %d:" % n, "$r%d" % n]})
    return {"comment": "JSON-RPC exchange cases", "steps": steps}


def printed(output, n):
    label = 'CASE %d:' % n
    for line in output.splitlines():
        if line.startswith(label):
            return line[len(label):].strip()
    raise AssertionError('no line %s in:\n%s' % (label, output))


def check_reply(reply, where):
    assert isinstance(reply, dict), where
    assert reply.get('jsonrpc') == '2.0', where
    assert ('result' in reply) != ('error' in reply), where
    assert 'id' in reply, where
    if 'error' in reply:
        error = reply['error']
        assert isinstance(error.get('code'), int) and isinstance(error.get('message'), str), where
        return reply['id'], error['code']
    return reply['id'], 0


def check_case(name, request, expected, text):
    where = '%s: %r -> %r' % (name, request, text)
    if not expected:
        assert text == '', where
        return
    replies = json.loads(text)
    batch = request.lstrip().startswith('[') and request.strip() != '[]'
    if batch:
        assert isinstance(replies, list), where
    else:
        replies = [replies]
    got = [check_reply(r, where) for r in replies]
    assert got == expected, '%s: got %r' % (where, got)
    # Every request with an id is answered once; a failure stops the rest.
    failed = False
    for rid, code in got:
        if failed and rid is not None:
            assert code == -32021, where
        failed = failed or code != 0


def run(program, directory, cases, with_document, tag):
    path = os.path.join(directory, 'exchange-%s.json' % tag)
    with open(path, 'w') as f:
        json.dump(script(cases, with_document), f)
    env = dict(os.environ, VORTA_DATA=directory)
    done = subprocess.run([program, path], cwd=directory, env=env, capture_output=True, text=True)
    assert done.returncode == 0, done.stdout + done.stderr
    for n, (name, request, expected) in enumerate(cases):
        check_case(tag + ' ' + name, request, expected, printed(done.stdout, n))


def main():
    program, directory = sys.argv[1], sys.argv[2]
    run(program, directory, SESSION_CASES, False, 'session')
    run(program, directory, DOCUMENT_CASES, True, 'document')
    print('all exchange cases passed')


if __name__ == '__main__':
    main()
