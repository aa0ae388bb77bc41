#pragma once

class QWidget;

// Places a top-level window in the middle of the screen it opens on (its owner's, where it has one). A
// dialog placed so keeps that place when it shows, instead of being put over its owner.
void CentreOnScreen(QWidget& window);
