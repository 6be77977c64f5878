#!/usr/bin/env python3
"""Prints every group of source files under src/ that include each other, directly or
through a chain; a header and its .cpp count as one file. Exits 1 when there is one."""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def unit(path):
    return os.path.splitext(path)[0]


def include_graph():
    files = {}
    for folder, _, names in os.walk(ROOT):
        for name in names:
            if name.endswith((".h", ".cpp")):
                full = os.path.join(folder, name)
                with open(full, encoding="utf-8") as source:
                    files[os.path.relpath(full, ROOT)] = INCLUDE.findall(source.read())
    graph = {unit(path): set() for path in files}
    for path, included in files.items():
        for header in included:
            if header in files and unit(header) != unit(path):
                graph[unit(path)].add(unit(header))
    return graph


def strongly_connected(graph):
    """Tarjan's algorithm, without recursion."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = 0
    for start in graph:
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is None:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    group = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        group.append(member)
                        if member == node:
                            break
                    if len(group) > 1:
                        groups.append(sorted(group))
            elif child not in index:
                index[child] = low[child] = counter
                counter += 1
                stack.append(child)
                on_stack.add(child)
                work.append((child, iter(sorted(graph[child]))))
            elif child in on_stack:
                low[node] = min(low[node], index[child])
    return groups


def main():
    groups = strongly_connected(include_graph())
    for group in groups:
        print(" <-> ".join(group))
    return 1 if groups else 0


if __name__ == "__main__":
    sys.exit(main())
