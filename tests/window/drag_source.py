#!/usr/bin/env python3
"""A stand-in for a file manager in the real-window test: a small window, titled "drag source",
with one row per folder given on the command line. Pressing a row and moving the mouse drags that
folder the way a file manager does (a text/uri-list). Prints "ready" once it is shown.

    python3 drag_source.py X Y FOLDER...   (the window's top-left corner on the screen)
"""
import sys

from PyQt5.QtCore import QMimeData, Qt, QUrl
from PyQt5.QtGui import QDrag
from PyQt5.QtWidgets import QApplication, QLabel, QVBoxLayout, QWidget

ROW_HEIGHT = 40


class FolderRow(QLabel):
    def __init__(self, folder):
        super().__init__(folder)
        self.folder = folder
        self.setFixedHeight(ROW_HEIGHT)

    def mouseMoveEvent(self, event):
        if event.buttons() & Qt.LeftButton:
            data = QMimeData()
            data.setUrls([QUrl.fromLocalFile(self.folder)])
            drag = QDrag(self)
            drag.setMimeData(data)
            drag.exec_(Qt.CopyAction | Qt.MoveAction | Qt.LinkAction)


def main():
    app = QApplication(sys.argv[:1])
    x, y, folders = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]
    window = QWidget()
    window.setWindowTitle("drag source")
    layout = QVBoxLayout(window)
    layout.setContentsMargins(0, 0, 0, 0)
    layout.setSpacing(0)
    for folder in folders:
        layout.addWidget(FolderRow(folder))
    window.setFixedSize(300, ROW_HEIGHT * len(folders))
    window.move(x, y)
    window.show()
    print("ready", flush=True)
    return app.exec_()


if __name__ == "__main__":
    sys.exit(main())
