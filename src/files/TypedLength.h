#pragma once

class QLineEdit;
class QString;

// Limits what the user types into the box to `max` characters.
void LimitTypedLength(QLineEdit* edit, int max);

// Puts in a text chosen by the program (a name picked from a list) whole, also when it is longer
// than the typing limit: it can then be shortened or changed in place, not made longer.
void SetWholeText(QLineEdit* edit, const QString& text);
