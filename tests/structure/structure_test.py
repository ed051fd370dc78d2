#!/usr/bin/env python3
"""The structural rules of docs/architecture.md that the compiler cannot enforce, one row
of the tables below each; a broken rule is reported with the offending file and line.

Usage: structure_test.py [REPO_ROOT]
"""
import fnmatch
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
# The tree's top folders: every folder but hidden ones and build outputs (build, build-*).
TOPS = sorted(d for d in os.listdir(ROOT) if os.path.isdir(os.path.join(ROOT, d))
              and not d.startswith(".") and d != "build" and not d.startswith("build-"))

CORE, DRAW, GUI, PRINT = "platform/core/", "platform/draw/", "platform/gui/", "platform/print/"
MODEL, LAYOUT, FORMATS, SPELLER = "richtext/model/", "richtext/layout/", "formats/", "speller/"

# Which project headers a folder's sources may include: (rule, folders, allowed prefixes).
# Calls run downwards; the model and the formats call each other (ParseQTF).
INCLUDES_ONLY = [
    ("platform/core depends on nothing of the project", ["platform/core"], [CORE]),
    ("platform/draw stands on platform/core alone", ["platform/draw"], [CORE, DRAW]),
    ("platform/gui stands on platform/draw and platform/core", ["platform/gui"], [CORE, DRAW, GUI]),
    ("platform/print stands on platform/gui and below", ["platform/print"], [CORE, DRAW, GUI, PRINT]),
    ("the model stands on platform/draw, platform/core and the formats", ["richtext/model"],
     [CORE, DRAW, MODEL, FORMATS]),
    ("the layout stands on the model, platform/draw and platform/core", ["richtext/layout"],
     [CORE, DRAW, MODEL, LAYOUT]),
    ("the formats stand on the model, platform/draw and platform/core", ["formats"], [CORE, DRAW, MODEL, FORMATS]),
    ("the speller stands on platform/core alone", ["speller"], [CORE, SPELLER]),
    ("the editing core includes no GUI header and nothing of the editor library", ["editor/core"],
     [CORE, DRAW, MODEL, LAYOUT, FORMATS, SPELLER, "editor/core/"]),
]
# Project headers a folder's sources must not include: (rule, folders, forbidden prefixes).
INCLUDES_NOT = [
    ("the views stand below the editor and the application", ["views"], ["editor/", "app/"]),
    ("the editor uses neither the views nor the application", ["editor"], ["views/", "app/"]),
]
# GTK, GDK and X11 are platform/gui's; the benchmarks and tests that drive a window aside.
GUI_SYSTEM_HEADER = re.compile(r'#\s*include\s*<(gtk|gdk|X11)/')
GUI_SYSTEM_FOLDERS = ["platform/gui"]
# Programs run only through platform/core/process.h.
PROCESS_CALL = re.compile(r'\b(popen|system|execv|execvp|execvpe|execl|execlp|execle|fork|vfork|posix_spawnp?|'
                          r'g_spawn_[a-z_]+)\s*\(')
PROCESS_FILES = ["platform/core/process.cpp"]
# Libraries that must not link a library: (rule, library, CMake names it must not link).
LINKS_NOT = [
    ("editor_core links no GUI library", "editor_core", ["platform_gui", "platform_print", "editor", "views",
                                                          "PkgConfig::GTK3"]),
    ("the editor does not link the views", "editor", ["views", "quibo_app", "app_core"]),
    ("app_core links no GUI library", "app_core", ["platform_gui", "platform_print", "editor", "views",
                                                    "PkgConfig::GTK3"]),
    ("the model does not link the layout", "richtext_model", ["richtext_layout"]),
    ("the formats link neither a GUI library nor the layout", "formats", ["platform_gui", "platform_print", "richtext_layout"]),
]
# The application's parts without GTK: the sources of app_core include no GUI header.
APP_CORE_FORBIDDEN = [GUI, PRINT, "editor/", "views/"]

SOURCE_EXT = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def project_files():
    for top in TOPS:
        for folder, dirs, names in os.walk(os.path.join(ROOT, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for name in sorted(names):
                yield os.path.relpath(os.path.join(folder, name), ROOT)
    for name in sorted(os.listdir(ROOT)):
        if os.path.isfile(os.path.join(ROOT, name)):
            yield name


FILES = list(project_files())
FILE_SET = set(FILES)
FOLDERS = {os.path.dirname(f) for f in FILES}
for f in list(FOLDERS):
    while f:
        f = os.path.dirname(f)
        FOLDERS.add(f)
BASENAMES = {os.path.basename(f) for f in FILES}


def read_lines(path):
    try:
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            return f.read().split("\n")
    except (UnicodeDecodeError, OSError):
        return []


def sources_in(folder):
    return [f for f in FILES if f.startswith(folder + "/") and f.endswith(SOURCE_EXT)]


def includes(path):
    for number, line in enumerate(read_lines(path), 1):
        m = INCLUDE.match(line)
        if m:
            yield number, m.group(1)


problems = []


def report(rule, where, what):
    problems.append(f"{where}: {what} [{rule}]")


def check_includes():
    for rule, folders, allowed in INCLUDES_ONLY:
        for folder in folders:
            for path in sources_in(folder):
                for number, header in includes(path):
                    if not header.startswith(tuple(allowed)):
                        report(rule, f"{path}:{number}", f'includes "{header}"')
    for rule, folders, forbidden in INCLUDES_NOT:
        for folder in folders:
            for path in sources_in(folder):
                for number, header in includes(path):
                    if header.startswith(tuple(forbidden)):
                        report(rule, f"{path}:{number}", f'includes "{header}"')


def check_system_headers():
    rule = "GTK, GDK and X11 headers are included only in platform/gui"
    for path in FILES:
        if not path.endswith(SOURCE_EXT) or path.split("/")[0] in ("tests", "bench", "fuzz"):
            continue
        if any(path.startswith(f + "/") for f in GUI_SYSTEM_FOLDERS):
            continue
        for number, line in enumerate(read_lines(path), 1):
            if GUI_SYSTEM_HEADER.search(line):
                report(rule, f"{path}:{number}", line.strip())


def code_of(line):
    """The line without its // comment and string literals (roughly: enough for calls); a
    line of a block comment has none."""
    if line.lstrip().startswith(("/*", "* ", "*/")):
        return ""
    line = re.sub(r'"(\\.|[^"\\])*"', '""', line)
    at = line.find("//")
    return line if at < 0 else line[:at]


def check_processes():
    rule = "programs run only through platform/core/process.h"
    for path in FILES:
        if not path.endswith(SOURCE_EXT) or path.split("/")[0] in ("tests", "bench", "fuzz"):
            continue
        if path in PROCESS_FILES:
            continue
        for number, line in enumerate(read_lines(path), 1):
            code = code_of(line)
            for m in PROCESS_CALL.finditer(code):
                # A member of the same name (obj.fork()) is not the system's.
                if not re.search(r'(\.|->)\s*' + re.escape(m.group(1)) + r'\s*\($', code[:m.end()]):
                    report(rule, f"{path}:{number}", f"calls {m.group(1)}()")


def cmake_calls():
    """(file, line, command, words) of every add_library, quibo_library and
    target_link_libraries call of the build."""
    call = re.compile(r'\b(add_library|quibo_library|target_link_libraries)\s*\(([^)]*)\)', re.S)
    for path in FILES:
        if os.path.basename(path) != "CMakeLists.txt":
            continue
        text = "\n".join(l.split("#", 1)[0] for l in read_lines(path))
        for m in call.finditer(text):
            yield path, text.count("\n", 0, m.start()) + 1, m.group(1), m.group(2).split()


def check_links():
    calls = list(cmake_calls())
    for rule, library, forbidden in LINKS_NOT:
        found = False
        for path, number, command, words in calls:
            if not words or words[0] != library:
                continue
            found = True
            if command == "add_library":
                continue
            deps = words[1:] if command == "quibo_library" else [w for w in words[1:] if w not in
                                                                  ("PUBLIC", "PRIVATE", "INTERFACE")]
            for dep in deps:
                if dep in forbidden:
                    report(rule, f"{path}:{number}", f"{library} links {dep}")
        if not found:
            report(rule, "CMakeLists.txt", f"no library {library} found")
    # The sources of app_core include no GUI header.
    rule = "app_core includes no GUI header"
    sources = []
    for path, number, command, words in calls:
        if command == "add_library" and words and words[0] == "app_core":
            folder = os.path.dirname(path)
            sources = [os.path.join(folder, w) for w in words[1:] if w.endswith(".cpp")]
    if not sources:
        report(rule, "app/CMakeLists.txt", "no sources of app_core found")
    for source in sources:
        for path in (source, source[:-4] + ".h"):
            if path not in FILE_SET:
                continue
            for number, header in includes(path):
                if header.startswith(tuple(APP_CORE_FORBIDDEN)):
                    report(rule, f"{path}:{number}", f'includes "{header}"')


# A file named in a comment: a path of the tree ("editor/core/edit_core.h", or a tail of one
# such as "core/edit_core.h"), or a bare source file name ("txt_layout.h").
PATH_TOKEN = re.compile(r'(?<![\w./<$-])((?:[\w-]+/)+[\w.*-]*[\w*])')
FILE_TOKEN = re.compile(r'(?<![\w./<$-])([\w-]+\.(?:h|cpp|sh|cmake))(?![\w/])')
COMMENT_STYLE = {".h": "//", ".cpp": "//", ".txt": "#", ".cmake": "#", ".sh": "#", ".py": "#", "": "#"}


def comment_of(path, line):
    ext = os.path.splitext(path)[1]
    if path.endswith(".md"):
        return line
    marker = COMMENT_STYLE.get(ext)
    if marker is None:
        return ""
    if marker == "//":
        stripped = line.lstrip()
        if stripped.startswith(("/*", "* ", "*/")):
            return line
    elif line.lstrip().startswith(("#include", "#!", "#pragma", "#define", "#if", "#endif", "#else")):
        return ""
    at = line.find(marker)
    return "" if at < 0 else line[at + len(marker):]


def names_a_file(token):
    token = token.rstrip("/")
    if "*" in token:
        return any(fnmatch.fnmatch(f, token) for f in FILE_SET | FOLDERS)
    if token in FILE_SET or token in FOLDERS:
        return True
    return any(f.endswith("/" + token) for f in FILE_SET) or any(d.endswith("/" + token) for d in FOLDERS)


def check_comment_paths():
    rule = "comments name only files that exist"
    for path in FILES:
        ext = os.path.splitext(path)[1]
        if path.startswith("tests/data/"):
            continue  # fixtures, not comments
        if not (path.endswith(".md") or ext in COMMENT_STYLE) or path.startswith("docs/"):
            continue  # docs/architecture.md has a test of its own (tests/docs/map_paths_test.sh)
        if ext == "" and not (path.startswith("scripts/") or path == "Makefile"):
            continue
        for number, line in enumerate(read_lines(path), 1):
            comment = comment_of(path, line)
            if not comment:
                continue
            for token in PATH_TOKEN.findall(comment):
                token = token.rstrip(".,:;")
                first = token.split("/")[0]
                # Only paths inside the tree: not build outputs, system headers or URLs.
                if first in ("build", "usr", "tmp", "etc", "home", "dev", "proc") or "." not in token \
                        and first not in TOPS:
                    continue
                if first not in TOPS and not re.search(r'\.(h|cpp|sh|cmake|py|md)$', token):
                    continue
                if not names_a_file(token):
                    report(rule, f"{path}:{number}", f"names {token}, which does not exist")
            for token in FILE_TOKEN.findall(comment):
                if token not in BASENAMES:
                    report(rule, f"{path}:{number}", f"names {token}, which does not exist")


check_includes()
check_system_headers()
check_processes()
check_links()
check_comment_paths()
if problems:
    print("\n".join(problems), file=sys.stderr)
    print(f"structure_test: {len(problems)} broken", file=sys.stderr)
    sys.exit(1)
print(f"structure_test: {len(INCLUDES_ONLY) + len(INCLUDES_NOT) + len(LINKS_NOT) + 4} rules hold over "
      f"{len(FILES)} files")
