#pragma once

class QLineEdit;

// Password boxes of the connection dialogs mask their input with "*".
void MaskWithAsterisks(QLineEdit* edit);
