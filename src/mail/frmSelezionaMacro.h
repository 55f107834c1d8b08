#pragma once

#include <QRect>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class cDato;

// "M A C R O": the small palette that floats above every window while a
// standard document is being edited. Collapsed it shows only "Seleziona la
// macro"; the mouse over it expands it to the list of the merge tags and the
// two body markers, in plain words, with "&Guida", "&Inserisci macro" and
// "&Nascondi". Inserting puts the tag and a blank on the clipboard, asks,
// and tells the user to paste it into the document with Ctrl+V (no key is
// sent to another program). The user cannot close it: ApriEditor unloads it.
class frmSelezionaMacro : public QWidget
{
    Q_OBJECT

public:
    explicit frmSelezionaMacro(QWidget *parent = nullptr);
    ~frmSelezionaMacro() override;

    // The entries of the list and the text each puts on the clipboard
    // before its blank (entry 0 puts none).
    static const QStringList &Voci();
    static const QStringList &Macro();

    // The expanded palette: 2.8 times as wide and 1.9 times as tall as
    // the collapsed one, moved back inside the screen's area where it
    // would pass an edge.
    static QRect GeometriaEspansa(const QRect &compressa, const QRect &schermo);

    bool Espansa() const { return m_espansa; }
    void Espandi();
    void Comprimi();
    // Unloads the palette (the one close that it does not refuse).
    void Scarica();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void InserisciMacro();
    void Guida();

    QLabel *lblSeleziona = nullptr;
    QComboBox *cmbMacro = nullptr;
    QPushButton *cmdGuida = nullptr;
    QPushButton *cmdInserisci = nullptr;
    QPushButton *cmdNascondi = nullptr;
    cDato *m_dato = nullptr;
    QSize m_compressa;
    bool m_espansa = false;
    bool m_scaricamento = false;
};
