#!/bin/sh
# Renders a configured manual page (build/man/<program>.1) as plain ASCII
# text, as a terminal shows it without bold or underlining: into the file
# OUT when one is named, else on standard output. The man/<program>.1.txt
# beside the pages' sources are made so, for readers in a browser;
# cmake --build build --target man_text writes them, and the test
# install.man_text fails when one is out of step with its page.
#   render_text.sh PAGE [OUT]
set -e
if [ $# -ge 2 ]; then
    groff -man -Tascii -P-c -P-b -P-u -P-o "$1" >"$2.new"
    mv "$2.new" "$2"
else
    exec groff -man -Tascii -P-c -P-b -P-u -P-o "$1"
fi
