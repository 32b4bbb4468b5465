#!/usr/bin/env python3
"""scripts/check-layers: upward includes fail, the application's own mix passes."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")


def tree(files):
    root = tempfile.TemporaryDirectory()
    for path, text in files.items():
        full = os.path.join(root.name, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)
    return root


def run(files):
    with tree(files) as root:
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return done.returncode, done.stderr


class CheckLayers(unittest.TestCase):
    def test_upward_includes_fail_and_are_named(self):
        cases = [
            ("platform/net/A.cpp", '#include "orvex/core/Value.h"\n'),
            ("platform/loop/B.h", '#include <common/popup/Popup.h>\n'),
            ("orvex/factory/C.cpp", '#include "pages/login/Page.h"\n'),
            ("orvex/ui/D.h", '  #  include "app/GlobalState.h"\n'),
            ("orvex/ui/E.h", '#include "common/clippingTable/Clip.h"\n'),
            ("orvex/ui/F.h", '#include "Portal.h"\n'),
            ("events/G.h", '#include "pages/theater/Page.h"\n'),
            ("common/popup/H.cpp", '#include "pages/error/Page.h"\n'),
        ]
        for path, text in cases:
            with self.subTest(path=path):
                code, errors = run({path: text})
                self.assertEqual(code, 1)
                self.assertIn(path + ":1:", errors)

    def test_the_allowed_directions_pass(self):
        code, errors = run({
            "platform/net/A.cpp": '#include "platform/loop/Loop.h"\n#include <curl/curl.h>\n',
            "orvex/data/B.cpp": '#include "orvex/core/Value.h"\n#include "platform/net/HttpClient.h"\n',
            "events/C.h": '#include "orvex/events/OVEvent.h"\n',
            "common/exercising/D.cpp": '#include "app/GlobalState.h"\n#include "Portal.h"\n'
                                       '#include "events/ExercisingEventType.h"\n',
            "pages/theater/E.cpp": '#include "common/popup/Popup.h"\n#include "app/data/ConfigTable.h"\n',
            "app/F.cpp": '#include "pages/error/Page.h"\n#include "com/update/ane/X.h"\n',
            "Portal.cpp": '#include "pages/download/director/Director.h"\n',
            # A comment or a string that only mentions a path is no include.
            "orvex/G.cpp": '// #include is not "pages/x.h"\nconst char* t = "#include \\"app/y.h\\"";\n',
        })
        self.assertEqual((code, errors), (0, ""))


if __name__ == "__main__":
    unittest.main()
