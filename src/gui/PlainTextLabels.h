#pragma once

class QWidget;

// Labels show texts from outside the program (translations, the update's
// offer, names from the files read), which must never be taken for rich
// text: a text that looks like HTML would lay out markup, load images or
// links. Every label under root that is left to guess its format is set to
// plain text; a label designed as rich text (a link) keeps it and escapes
// what it shows.
void ShowLabelsAsPlainText(QWidget *root);
