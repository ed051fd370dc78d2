#!/usr/bin/env python3
"""The structural rules of docs/architecture.md that the compiler cannot enforce, one row
of the tables below each; a broken rule is reported with the offending file and line.

Every include is first resolved to a file of the tree, whatever its form ("a/b.h",
<a/b.h> or "../a/b.h"), so a rule sees the header, not its spelling. Links are stated as
allow-lists: a library may link only the project libraries its row names. Before the rules
judge the tree, each planted break of PLANTED is added to a copy of it and must be caught:
a rule that no longer sees its break fails the test.

Usage: structure_test.py [REPO_ROOT]
"""
import fnmatch
import functools
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
# The tree's top folders: every folder but hidden ones and build outputs (build, build-*).
TOPS = sorted(d for d in os.listdir(ROOT) if os.path.isdir(os.path.join(ROOT, d))
              and not d.startswith(".") and d != "build" and not d.startswith("build-"))

CORE, DRAW, GUI, PRINT = "platform/core/", "platform/draw/", "platform/gui/", "platform/print/"
PDF, CODECS = "platform/pdf/", "platform/codecs/"
MODEL, LAYOUT, FORMATS, SPELLER = "richtext/model/", "richtext/layout/", "formats/", "speller/"

# Which project headers a folder's sources may include: (rule, folders, allowed prefixes).
# Calls run downwards; the model and the formats call each other (ParseQTF).
INCLUDES_ONLY = [
    ("platform/core depends on nothing of the project", ["platform/core"], [CORE]),
    ("platform/draw stands on platform/core alone", ["platform/draw"], [CORE, DRAW]),
    ("the PDF writer stands on platform/draw and platform/core", ["platform/pdf"], [CORE, DRAW, PDF]),
    ("the image decoders stand on platform/draw and platform/core", ["platform/codecs"], [CORE, DRAW, CODECS]),
    ("platform/gui stands on platform/draw and platform/core", ["platform/gui"], [CORE, DRAW, CODECS, GUI]),
    ("platform/print stands on platform/gui and below", ["platform/print"], [CORE, DRAW, CODECS, PDF, GUI, PRINT]),
    ("the model stands on platform/draw, platform/core and the formats", ["richtext/model"],
     [CORE, DRAW, CODECS, MODEL, FORMATS]),
    ("the layout stands on the model, platform/draw and platform/core", ["richtext/layout"],
     [CORE, DRAW, CODECS, PDF, MODEL, LAYOUT]),
    ("the formats stand on the model, platform/draw and platform/core", ["formats"], [CORE, DRAW, CODECS, MODEL, FORMATS]),
    ("the speller stands on platform/core alone", ["speller"], [CORE, SPELLER]),
    ("the metafile helper stands on the record walk, Base64 and little-endian numbers alone", ["platform/metafile"],
     ["platform/metafile/", DRAW + "metafile_walk.h", CORE + "base64.h", CORE + "little_endian.h"]),
    ("the editing core includes no GUI header and nothing of the editor library", ["editor/core"],
     [CORE, DRAW, CODECS, MODEL, LAYOUT, FORMATS, SPELLER, "editor/core/"]),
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
                          r'g_spawn_[a-z_]+|g_subprocess_[a-z_]+|g_subprocess_launcher_[a-z_]+|'
                          r'g_app_info_launch[a-z_]*)\s*\(')
# No library is opened at run time: what a program uses it links, and what the editor
# must not carry (the metafile converters) runs in a helper program.
DLOPEN_CALL = re.compile(r'\b(dlopen|dlmopen)\s*\(')
PROCESS_FILES = ["platform/core/process.cpp"]
# The project libraries (and programs) each target may link: (rule, target, allowed). Every
# target built outside tests/, bench/ and fuzz/ has a row; system libraries are free, but
# GTK is linked by platform_gui alone.
LINKS_ONLY = [
    ("platform/core links nothing of the project", "platform_core", []),
    ("platform/draw links platform/core alone", "platform_draw", ["platform_core"]),
    ("the PDF writer links platform/draw and platform/core", "platform_pdf", ["platform_draw", "platform_core"]),
    ("the image decoders link platform/draw and platform/core", "platform_codecs", ["platform_draw", "platform_core"]),
    ("platform_gui stands on platform/draw and platform/core", "platform_gui", ["platform_codecs", "platform_draw", "platform_core"]),
    ("platform/print stands on platform_gui and below", "platform_print",
     ["platform_gui", "platform_codecs", "platform_pdf", "platform_draw", "platform_core"]),
    ("the model links the formats and the platform below the GUI", "richtext_model",
     ["formats", "platform_codecs", "platform_draw", "platform_core"]),
    ("the layout links the model and the platform below the GUI", "richtext_layout",
     ["richtext_model", "platform_codecs", "platform_pdf", "platform_draw", "platform_core"]),
    ("the formats link the model and the platform below the GUI", "formats",
     ["richtext_model", "platform_codecs", "platform_draw", "platform_core"]),
    ("the speller links platform/core alone", "speller", ["platform_core"]),
    ("the dictionary maker links the speller alone", "quibo-make-dictionary", ["speller", "platform_core"]),
    ("editor_core links no GUI library", "editor_core",
     ["richtext_layout", "richtext_model", "formats", "speller", "platform_codecs", "platform_draw", "platform_core"]),
    ("the editor links neither the views nor the application", "editor",
     ["editor_core", "formats", "richtext_layout", "richtext_model", "speller", "platform_gui", "platform_codecs",
      "platform_draw", "platform_core"]),
    ("the views stand below the editor and the application", "views",
     ["richtext_layout", "richtext_model", "formats", "platform_print", "platform_gui", "platform_codecs",
      "platform_draw", "platform_core"]),
    ("app_core links no GUI library", "app_core",
     ["formats", "richtext_layout", "richtext_model", "platform_codecs", "platform_pdf", "platform_draw",
      "platform_core"]),
    ("the window links the application's core, the editor and the views", "quibo_app",
     ["app_core", "editor", "views"]),
    ("the program is its window", "quibo", ["quibo_app"]),
    ("the metafile converters link no library of the project", "platform_metafile", []),
    ("the metafile converters link no library of the project", "platform_metafile_plain", []),
    ("the metafile helper links its converters alone", "quibo-metafile", ["platform_metafile_plain"]),
]
GTK_LINKERS = ["platform_gui"]
# A link to GTK by any of its names: the imported target, the library itself, its flags.
GTK_LINK = re.compile(r'gtk', re.I)
FREE_LINK_FOLDERS = ("tests", "bench", "fuzz")
# The application's parts without GTK: the sources of app_core include no GUI header.
APP_CORE_FORBIDDEN = [GUI, PRINT, "editor/", "views/"]

SOURCE_EXT = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def project_files():
    for top in TOPS:
        for folder, dirs, names in os.walk(os.path.join(ROOT, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for name in sorted(names):
                yield os.path.relpath(os.path.join(folder, name), ROOT)
    for name in sorted(os.listdir(ROOT)):
        if os.path.isfile(os.path.join(ROOT, name)):
            yield name


@functools.lru_cache(maxsize=None)
def read_lines(path):
    try:
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            return tuple(f.read().split("\n"))
    except (UnicodeDecodeError, OSError):
        return ()


class Tree:
    """The files of the tree and their lines; `planted` gives a copy with one line more,
    whose line rules look only at the planted file (the rest is the tree already judged)."""

    def __init__(self, files, extra=None):
        self.files = files
        self.file_set = set(files)
        self.extra = extra or {}
        self.judged = sorted(self.extra) if extra else files
        self.folders = {os.path.dirname(f) for f in files}
        for f in list(self.folders):
            while f:
                f = os.path.dirname(f)
                self.folders.add(f)
        self.basenames = {os.path.basename(f) for f in files}

    def lines(self, path):
        return list(read_lines(path)) + self.extra.get(path, [])

    def planted(self, path, line):
        files = self.files if path in self.file_set else self.files + [path]
        return Tree(files, {path: [line]})

    def sources_in(self, folder):
        return [f for f in self.judged if f.startswith(folder + "/") and f.endswith(SOURCE_EXT)]

    def resolve(self, path, form, header):
        """The tree path an include names, or None for a header outside the tree. A quoted
        name is looked for beside the including file first, as the compiler does; both forms
        then from the root, the one include folder of the project."""
        places = [os.path.join(os.path.dirname(path), header)] if form == '"' else []
        for place in places + [header]:
            place = os.path.normpath(place)
            if place in self.file_set:
                return place
        return None

    def includes(self, path):
        """(line number, tree path) of every project header a file includes."""
        for number, line in enumerate(self.lines(path), 1):
            m = INCLUDE.match(line)
            if m:
                resolved = self.resolve(path, m.group(1), m.group(2))
                if resolved:
                    yield number, resolved


def check_includes(tree, report):
    for rule, folders, allowed in INCLUDES_ONLY:
        for folder in folders:
            for path in tree.sources_in(folder):
                for number, header in tree.includes(path):
                    if not header.startswith(tuple(allowed)):
                        report(rule, f"{path}:{number}", f'includes "{header}"')
    for rule, folders, forbidden in INCLUDES_NOT:
        for folder in folders:
            for path in tree.sources_in(folder):
                for number, header in tree.includes(path):
                    if header.startswith(tuple(forbidden)):
                        report(rule, f"{path}:{number}", f'includes "{header}"')


def outside_tests(path):
    return path.endswith(SOURCE_EXT) and path.split("/")[0] not in FREE_LINK_FOLDERS


def check_system_headers(tree, report):
    rule = "GTK, GDK and X11 headers are included only in platform/gui"
    for path in tree.judged:
        if not outside_tests(path) or any(path.startswith(f + "/") for f in GUI_SYSTEM_FOLDERS):
            continue
        for number, line in enumerate(tree.lines(path), 1):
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


def check_processes(tree, report):
    rule = "programs run only through platform/core/process.h"
    for path in tree.judged:
        if not outside_tests(path) or path in PROCESS_FILES:
            continue
        for number, line in enumerate(tree.lines(path), 1):
            code = code_of(line)
            for m in PROCESS_CALL.finditer(code):
                # A member of the same name (obj.fork()) is not the system's.
                if not re.search(r'(\.|->)\s*' + re.escape(m.group(1)) + r'\s*\($', code[:m.end()]):
                    report(rule, f"{path}:{number}", f"calls {m.group(1)}()")


def check_dlopen(tree, report):
    rule = "no library is opened at run time (dlopen)"
    for path in tree.judged:
        if not path.endswith(SOURCE_EXT):
            continue
        for number, line in enumerate(tree.lines(path), 1):
            m = DLOPEN_CALL.search(code_of(line))
            if m:
                report(rule, f"{path}:{number}", f"calls {m.group(1)}()")


def cmake_calls(tree):
    """(file, line, command, words) of every add_library, add_executable, quibo_library and
    target_link_libraries call of the build."""
    call = re.compile(r'\b(add_library|add_executable|quibo_library|target_link_libraries)\s*\(([^)]*)\)', re.S)
    for path in tree.files:
        if os.path.basename(path) != "CMakeLists.txt":
            continue
        text = "\n".join(l.split("#", 1)[0] for l in tree.lines(path))
        for m in call.finditer(text):
            yield path, text.count("\n", 0, m.start()) + 1, m.group(1), m.group(2).split()


def check_links(tree, report):
    calls = list(cmake_calls(tree))
    rows = {library: (rule, allowed) for rule, library, allowed in LINKS_ONLY}
    project = set(rows)
    defined = set()
    for path, number, command, words in calls:
        if not words or path.split("/")[0] in FREE_LINK_FOLDERS:
            continue
        target = words[0]
        if command in ("add_library", "add_executable", "quibo_library"):
            defined.add(target)
        if target not in rows:
            report("every library and program has a row of allowed links", f"{path}:{number}",
                   f"{target} has no row in LINKS_ONLY")
            continue
        if command in ("add_library", "add_executable"):
            continue
        rule, allowed = rows[target]
        deps = [w for w in words[1:] if w not in ("PUBLIC", "PRIVATE", "INTERFACE")]
        for dep in deps:
            if "$<" in dep:
                report("links are named plainly, never inside a generator expression", f"{path}:{number}",
                       f"{target} links {dep}")
            elif dep in project and dep not in allowed or GTK_LINK.search(dep) and target not in GTK_LINKERS:
                report(rule, f"{path}:{number}", f"{target} links {dep}")
    # A link for every target of a folder would pass by the rows above.
    for path in tree.judged:
        if os.path.basename(path) != "CMakeLists.txt":
            continue
        for number, line in enumerate(tree.lines(path), 1):
            if re.search(r'(?<![\w])link_libraries\s*\(', line.split("#", 1)[0]):
                report("every link is a target's own: no link_libraries()", f"{path}:{number}", line.strip())
    for library in sorted(project - defined):
        report(rows[library][0], "CMakeLists.txt", f"no library {library} found")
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
            if path not in tree.file_set:
                continue
            for number, header in tree.includes(path):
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


def names_a_file(tree, token):
    token = token.rstrip("/")
    if "*" in token:
        return any(fnmatch.fnmatch(f, token) for f in tree.file_set | tree.folders)
    if token in tree.file_set or token in tree.folders:
        return True
    return any(f.endswith("/" + token) for f in tree.file_set) or any(d.endswith("/" + token) for d in tree.folders)


def check_comment_paths(tree, report):
    rule = "comments name only files that exist"
    for path in tree.judged:
        ext = os.path.splitext(path)[1]
        if path.startswith("tests/data/"):
            continue  # fixtures, not comments
        if path == "tests/structure/structure_test.py":
            continue  # its planted breaks name files that must not exist
        if not (path.endswith(".md") or ext in COMMENT_STYLE) or path.startswith("docs/"):
            continue  # docs/architecture.md has a test of its own (tests/docs/map_paths_test.sh)
        if ext == "" and not (path.startswith("scripts/") or path == "Makefile"):
            continue
        for number, line in enumerate(tree.lines(path), 1):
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
                if not names_a_file(tree, token):
                    report(rule, f"{path}:{number}", f"names {token}, which does not exist")
            for token in FILE_TOKEN.findall(comment):
                if token not in tree.basenames:
                    report(rule, f"{path}:{number}", f"names {token}, which does not exist")


CHECKS = [check_includes, check_system_headers, check_processes, check_dlopen, check_links, check_comment_paths]


def broken_rules(tree):
    problems = []
    for check in CHECKS:
        check(tree, lambda rule, where, what: problems.append((rule, f"{where}: {what} [{rule}]")))
    return problems


# Slips each rule must catch: (file, line added to it, a word of the rule that reports it).
PLANTED = [
    ("richtext/model/para.h", "#include <richtext/layout/line_layout.h>", "the model stands on"),
    ("richtext/model/para.h", '#include "../layout/line_layout.h"', "the model stands on"),
    ("views/print_dialog.cpp", '#include "../editor/rich_edit.h"', "the views stand below"),
    ("editor/rich_edit.cpp", "#include <app/main_window.h>", "the editor uses neither"),
    ("editor/core/edit_core.cpp", '#include "../rich_edit.h"', "the editing core includes"),
    ("platform/core/file.cpp", '#include "platform/draw/image.h"', "platform/core depends"),
    ("formats/rtf_writer.cpp", "#include <gtk/gtk.h>", "GTK, GDK and X11"),
    ("app/document_commands.cpp", '#include "editor/rich_edit.h"', "app_core includes no GUI"),
    ("richtext/layout/CMakeLists.txt", "target_link_libraries(richtext_layout PUBLIC platform_gui)", "the layout links"),
    ("richtext/model/CMakeLists.txt", "target_link_libraries(richtext_model PUBLIC editor)", "the model links"),
    ("formats/CMakeLists.txt", "target_link_libraries(formats PUBLIC platform_gui)", "the formats link"),
    ("formats/CMakeLists.txt", "target_link_libraries(formats PUBLIC PkgConfig::GTK3)", "the formats link"),
    ("editor/CMakeLists.txt", "target_link_libraries(editor_core PUBLIC platform_print)", "editor_core links"),
    ("app/CMakeLists.txt", "target_link_libraries(app_core PUBLIC views)", "app_core links"),
    ("speller/CMakeLists.txt", "add_library(speller_extra STATIC x.cpp)", "has a row"),
    ("speller/CMakeLists.txt", "target_link_libraries(speller_extra PUBLIC platform_core)", "has a row"),
    ("formats/rtf_writer.cpp", '  g_subprocess_new(G_SUBPROCESS_FLAGS_NONE, &error, "lp", nullptr);',
     "programs run only"),
    ("app/converter.cpp", "  pid_t child = fork();", "programs run only"),
    ("formats/rtf_writer.cpp", "// see formats/rtf_gone.cpp", "comments name only files"),
    ("platform/metafile/metafile_convert.cpp", '#include "platform/draw/image.h"', "the metafile helper stands"),
    ("platform/draw/metafile_svg.cpp", '#include "platform/pdf/pdf_draw.h"', "platform/draw stands on"),
    ("platform/pdf/pdf_draw.cpp", '#include "platform/gui/ctrl.h"', "the PDF writer stands on"),
    ("platform/pdf/CMakeLists.txt", "target_link_libraries(platform_pdf PUBLIC richtext_layout)", "the PDF writer links"),
    ("platform/draw/CMakeLists.txt", "target_link_libraries(platform_draw PUBLIC platform_pdf)", "platform/draw links"),
    ("platform/draw/drawing.cpp", '#include "platform/codecs/image_codecs.h"', "platform/draw stands on"),
    ("platform/codecs/png_codec.cpp", '#include "platform/pdf/pdf_draw.h"', "the image decoders stand on"),
    ("platform/codecs/CMakeLists.txt", "target_link_libraries(platform_codecs PUBLIC platform_pdf)", "the image decoders link"),
    ("platform/draw/CMakeLists.txt", "target_link_libraries(platform_draw PUBLIC platform_codecs)", "platform/draw links"),
    ("formats/CMakeLists.txt", "target_link_libraries(formats PUBLIC $<BUILD_INTERFACE:platform_gui>)",
     "generator expression"),
    ("CMakeLists.txt", "link_libraries(platform_gui)", "no link_libraries"),
    ("richtext/layout/CMakeLists.txt", "target_link_libraries(richtext_layout PUBLIC gtk-3)", "the layout links"),
    ("platform/gui/launch.cpp", "  g_app_info_launch_default_for_uri(uri, nullptr, nullptr);", "programs run only"),
    ("platform/codecs/image_codecs.cpp", '  void* so = dlopen("libwmf-0.2.so.7", RTLD_NOW);', "dlopen"),
    ("tests/platform/draw/image_codecs_test.cpp", '  dlopen("libx.so", RTLD_LAZY);', "dlopen"),
]


def check_planted(tree):
    """Each planted slip must be reported by its rule, or that rule has gone blind."""
    blind = []
    for path, line, rule_word in PLANTED:
        if path not in tree.file_set:
            blind.append(f"planted break: {path} is not in the tree; plant the slip in a file that is")
            continue
        rules = [rule for rule, _ in broken_rules(tree.planted(path, line))]
        if not any(rule_word in rule for rule in rules):
            blind.append(f'planted break not caught: "{line}" in {path} (expected a rule with "{rule_word}")')
    return blind


if __name__ == "__main__":
    tree = Tree(list(project_files()))
    problems = [text for _, text in broken_rules(tree)]
    if problems:
        print("\n".join(problems), file=sys.stderr)
        print(f"structure_test: {len(problems)} broken", file=sys.stderr)
        sys.exit(1)
    blind = check_planted(tree)
    if blind:
        print("\n".join(blind), file=sys.stderr)
        print(f"structure_test: {len(blind)} planted breaks not caught", file=sys.stderr)
        sys.exit(1)
    print(f"structure_test: {len(INCLUDES_ONLY) + len(INCLUDES_NOT) + len(LINKS_ONLY) + 7} rules hold over "
          f"{len(tree.files)} files, and catch {len(PLANTED)} planted breaks")
