#!/usr/bin/env python3
"""unity-alone.py SRC_DIR - prints, one a line and relative to SRC_DIR, the
.cpp files that must compile alone in a unity build (CMake option
KYV_UNITY): files that define a name at file scope with internal linkage
(static, const, in an anonymous namespace, or a macro) or inline, that
another file of a target they may share a batch with also defines, or
that a header declares. In a batch the two would be redefinitions, or, worse, overloads
that quietly change which function a call reaches. Of each such pair one
file is named, so the files that remain share no such name. A file with a
using-directive at file scope is named too: it would reach the files
after it.
"""
import collections
import os
import re
import sys

KINDS = re.compile(r'\b(?:struct|class|union|enum(?:\s+(?:class|struct))?)'
                   r'\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)')


def strip(text):
    """The code without comments, string and character literals."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            i = n if j < 0 else j + 2
            out.append(' ')
        elif text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(')' + m.group(1) + '"', i) if m else -1
            i = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""')
        elif (c == "'" and i + 1 < n and text[i + 1].isalnum() and
              re.search(r"\b[0-9][0-9a-fA-FxXbB']*$", text[max(0, i - 40):i])):
            out.append(c)  # a digit separator, as in 1'000
            i += 1
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            i = j + 1
            out.append('""' if c == '"' else "' '")
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def declared(statement):
    """(name, kind) of a file-scope statement, or None. kind is 'function'
    for a function, else 'name'."""
    s = ' '.join(statement.split())
    s = re.sub(r'^template\s*<.*?>\s*(?=[a-zA-Z])', '', s)
    if not s or s.startswith(('using namespace', 'namespace', 'extern "C"',
                              'static_assert', 'friend')):
        return None
    m = re.match(r'(?:typedef\s.*\b(\w+)\s*$)|(?:using\s+(\w+)\s*=)', s)
    if m:
        return (m.group(1) or m.group(2), 'name')
    paren = s.find('(')
    equal = s.find('=')
    head = s if paren < 0 else s[:paren]
    if equal >= 0 and (paren < 0 or equal < paren):
        head = s[:equal]
    m = KINDS.match(s) if not re.search(r'\w\s*\(', head) else None
    if m and (paren < 0 or m.end() <= paren):
        return (m.group(1), 'name')
    m = re.search(r'([~\w:]+)\s*(?:\[[^\]]*\])*\s*$', head.strip())
    if not m:
        return None
    name = m.group(1)
    if '::' in name or name.startswith('~') or 'operator' in head:
        return None  # a member defined out of its class
    is_function = paren >= 0 and (equal < 0 or paren < equal)
    return (name, 'function' if is_function else 'name')


def file_scope(path):
    """{name: internal?} of the names a file defines or declares at file
    scope, macros included."""
    text = open(path, encoding='utf-8', errors='replace').read()
    names = {}
    for m in re.finditer(r'^\s*#\s*define\s+(\w+)', text, re.M):
        names[m.group(1)] = True
    code = strip(text)
    code = re.sub(r'^\s*#.*?(?<!\\)$', '', code, flags=re.M | re.S)
    stack, buf = [], []
    for c in code:
        if stack and stack[-1] == 'block':
            if c == '{':
                stack.append('block')
            elif c == '}':
                stack.pop()
            continue
        if c in '{;}':
            statement = ''.join(buf).strip()
            buf = []
            if c == '}':
                if stack:
                    stack.pop()
                continue
            if c == '{' and re.fullmatch(r'namespace\s+KYV_\w+_UID', statement):
                # The unity build's own name for each file: what is in it
                # differs from file to file in a batch.
                stack.append('own')
                continue
            if c == '{' and re.fullmatch(r'(inline\s+)?namespace(\s+[\w:]+)?',
                                         statement):
                stack.append('anon' if statement.endswith('namespace')
                             else 'ns')
                continue
            if c == '{' and statement.startswith('extern "'):
                stack.append('ns')
                continue
            if c == ';' and re.match(r'using\s+namespace\s', statement):
                # Reaches the files after it in a batch.
                names[' '.join(statement.split())] = True
                continue
            found = declared(statement)
            if c == '{':
                stack.append('block')
            if not found or 'own' in stack:
                continue
            name, kind = found
            words = set(re.findall(r'\w+', statement.split('(')[0]))
            # An inline definition is one per translation unit too: two
            # files of a batch may not both define it.
            internal = ('anon' in stack or {'static', 'inline'} & words or
                        (kind == 'name' and ({'const', 'constexpr'} & words)
                         and 'extern' not in words and
                         not KINDS.match(' '.join(statement.split()))))
            if kind == 'function' and c == ';' and not internal:
                internal = None  # declared only: counts for headers
            names[name] = bool(internal) or names.get(name, False)
        else:
            buf.append(c)
    return names


def groups(src):
    """The .cpp files that may share a batch, by target: a folder's own
    files, and the desktop's ui folders all together."""
    by = collections.defaultdict(list)
    for root, _, files in os.walk(src):
        rel = os.path.relpath(root, src)
        for f in files:
            if not f.endswith('.cpp'):
                continue
            parts = rel.split(os.sep)
            key = 'ui' if 'ui' in parts else rel
            if parts[0] == 'cli':
                key = 'cli'
            by[key].append(os.path.join(rel, f))
    # The desktop library also compiles kyv-cli's equation-file reader.
    shared = os.path.join('cli', 'EquationFile.cpp')
    if os.path.isfile(os.path.join(src, shared)):
        by['ui'].append(shared)
    return by


def main():
    src = sys.argv[1]
    header_names = set()
    for root, _, files in os.walk(src):
        for f in files:
            if f.endswith('.h'):
                header_names.update(file_scope(os.path.join(root, f)))
    alone = set()
    for files in groups(src).values():
        scopes = {f: file_scope(os.path.join(src, f)) for f in sorted(files)}
        owners = collections.defaultdict(list)
        for f, names in scopes.items():
            for name in names:
                owners[name].append(f)
        for f, names in scopes.items():
            for name, internal in names.items():
                if not internal or f in alone:
                    continue
                others = [g for g in owners[name] if g != f and g not in alone]
                if others or name in header_names or name.startswith('using'):
                    alone.add(f)
    for f in sorted(alone):
        print(f)


if __name__ == '__main__':
    main()
