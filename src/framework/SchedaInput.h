#pragma once

class QWidget;

// The input card of a window that has one card and no list: the frame
// "corInput0" placed on the window itself, which the frame lays out.
namespace SchedaInput {

enum class Aspetto {
    Riquadro, // a group box without a title
    Grigia    // a grey (&HE0E0E0) panel without a border
};

// Builds the card corInput0 on the window; its controls go inside it.
QWidget *Crea(QWidget *finestra, Aspetto aspetto = Aspetto::Riquadro);

} // namespace SchedaInput
