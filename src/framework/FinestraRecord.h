#pragma once

#include "framework/tqExplorerBarHost.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <map>
#include <span>

struct DefinizioneDato;
class QGridLayout;
class QLabel;
class QTableView;
class tqExplorerBar;

// The base of every record window framed by tqExplorerBar. A window is made
// in four steps (customers/frmGruppi is the model):
//
//   1. the constructor passes its Forma (name, caption, size in twips, the
//      number of descriptors, whether it has a list) to FinestraRecord, builds
//      its cards on itself ("corInput<n>", "corStampa<n>", captions through
//      Etichetta), their fields from its table of DefinizioneDato through
//      CostruisciCampi (by hand only what stands otherwise), then calls
//      CreaFrame() last;
//   2. InizializzaInput binds the descriptors from one table of
//      DefinizioneDato (framework/DefinizioneDato.h), reached by the window's
//      own enum, never by raw number;
//   3. the handlers show and collect; what is read and written goes through
//      the folder's store, which throws Errore with the text the user sees;
//      a handler writes the straight path: an error let out is shown by the
//      frame (Segnala) and counts as Annulla where the event has one;
//   4. the window is registered with RegistraFinestra<frmX>(registra, "frmX")
//      (framework/RegistraFinestra.h) and tested with FinestraDiProva<frmX>.
//
// A field whose check runs when it is left is flagged ControllaAllUscita in
// its definition: the frame runs it (DatiValidate, then SchedaValidate for
// that descriptor), once at a time, and remembers a refusal already told
// (tqExplorerBar::RifiutoDetto).
class FinestraRecord : public QWidget, public tqExplorerBarHost
{
    Q_OBJECT

public:
    // What the window is: its objectName, caption and size in twips, its
    // number of descriptors and whether the frame shows the list of the
    // company database (dbgElenco); flags as QWidget takes them.
    struct Forma
    {
        QString nome;
        QString didascalia;
        int larghezza = 0;
        int altezza = 0;
        quint8 numeroDati = 0;
        bool elenco = true;
        Qt::WindowFlags flags = Qt::Window;
    };

    ~FinestraRecord() override;

    // The window's frame (nullptr until CreaFrame).
    tqExplorerBar *Frame() const { return m_frame; }
    tqExplorerBar *tqExplorerBar1() const { return m_frame; }

    // The company database (with a list) and the number of descriptors.
    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;

    // An error shown as every record window shows it: its description (the
    // program's own error, or what the library says), exclamation, titled
    // with the window's caption.
    void Segnala(const std::exception &e) const;
    static void Segnala(const std::exception &e, const QWidget *finestra);

    // Runs one of the window's event handlers: an exception let out of it is
    // shown as Segnala shows it (over finestra), and the call counts as
    // refused: false. The frame and the line grid call every handler so.
    static bool Protetto(const QWidget *finestra, const std::function<void()> &chiamata);

    // A caption of a card, shown as typed ("&" included), named "etcLabel<n>"
    // (no name, and not kept, when n is negative).
    static QLabel *NuovaEtichetta(QWidget *scheda, int n, const QString &testo = QString());

    // True for the refusal of a new record's code that another PC stored since
    // the field was checked (Errore CodiciErrore::CodiceDuplicato): a save
    // lets it out, and the frame asks as the field's check does.
    [[nodiscard]] static bool CodiceDuplicato(const std::exception &e);

    // The text of the list's current row in column colonna (from 0); empty
    // when the list has no current row.
    static QString TestoElenco(const tqExplorerBar *frame, int colonna);

    // Asks domanda, a new line, "<codice> - <descrizione>?" (Yes/No, No the
    // default) over the window; true on Yes.
    [[nodiscard]] static bool ConfermaEliminazione(const QString &domanda, const QString &codice,
                                                   const QString &descrizione, const QWidget *finestra);

    // The company database in line, as the frame's list opens it (the frame
    // adds the extension).
    static QString DatabaseAzienda();

    // A place where fields stand, one under the other: a card or an inner
    // card with its grid. Column 0 holds the captions, columns 1 to
    // colonne - 1 the controls and the labels after them; riga is the next
    // free row, which the window's own rows take and move on too.
    struct PostoCampi
    {
        QWidget *contenitore = nullptr;
        QGridLayout *griglia = nullptr;
        int colonne = 4;
        // The caption of a memo at the top of its row, not in its middle.
        bool didascaliaMemoInAlto = false;
        int riga = 0;
    };
    // The places by the number the table's fields name (DefinizioneDato::scheda).
    using PostiCampi = std::map<int, PostoCampi>;

    // A label tied to a field of the table, kept as etcLabel[indice] (-1:
    // not kept, no name). After the control (prima false), on its row, in the
    // columns after it. Before it: the field's caption when the field has no
    // text of its own (testo) and this is its only label before; otherwise
    // on a row of its own above the field, wrapped, over the place's width.
    struct EtichettaCampo
    {
        int indice = -1;
        const char *testo = "";
        quint8 campo = 0; // the field's descriptor (DefinizioneDato::n)
        bool prima = false;
        int colonne = 1; // the columns a label after the control spans
        Qt::Alignment allineamento = {};
    };

protected:
    explicit FinestraRecord(const Forma &forma, QWidget *parent = nullptr);

    // Builds the frame over the window: the last step of the constructor,
    // once every card is on the window.
    void CreaFrame();

    // A caption of a card, kept as etcLabel[n].
    QLabel *Etichetta(QWidget *scheda, int n, const QString &testo = QString());
    // Etichetta as a function, for the builders of card parts shared by windows.
    std::function<QLabel *(QWidget *, int, const QString &)> CreaEtichetta()
    {
        return [this](QWidget *scheda, int n, const QString &testo) { return Etichetta(scheda, n, testo); };
    }

    // The delete of the list's current record, as every record window does
    // it: rifiuto() names why the record cannot go (empty: it can; the text
    // is shown and nothing is deleted); then domanda with the list's first
    // two columns ("code - description") is asked, and on Yes elimina() runs.
    // Annulla is false only when the record went; an error is shown.
    void EliminaConDomanda(const QString &domanda, const std::function<QString()> &rifiuto,
                           const std::function<void()> &elimina, bool &Annulla);

    // ---- Cards built from the field table -------------------------------------
    //
    // Builds, in the table's order (so the Tab order follows it), the fields
    // whose card (scheda) is among posti, each on the next row of its place:
    // its labels before, its caption, its control (CreaControllo) from column
    // daColonna over colonne columns (0: one for a text box or a list, the
    // rest of the row for a memo, a box or an option), its labels after. A field
    // of another card is the window's own to make (CreaControllo) and place.
    // dopoCampo, when given, runs after each field is placed: the window adds
    // beside it (RigaCampo) or on the rows after it (posto.riga) what stands
    // otherwise.
    void CostruisciCampi(std::span<const DefinizioneDato> campi, PostiCampi &posti,
                         std::span<const EtichettaCampo> etichette = {},
                         const std::function<void(quint8 campo, PostoCampi &posto)> &dopoCampo = {});
    // The control of one field on contenitore: a line, a memo (Tab moves on),
    // a check box or an option showing its didascalia, or a list, named as
    // the table says; kept by descriptor and by name.
    QWidget *CreaControllo(const DefinizioneDato &d, QWidget *contenitore);
    // A control the window made itself, kept by its name beside the table's.
    void RegistraControllo(QWidget *controllo);
    // The controls made so (nullptr for none).
    QWidget *ControlloDato(quint8 n) const { return m_controlliDati.value(n); }
    template <class T> T *ControlloDato(quint8 n) const { return qobject_cast<T *>(ControlloDato(n)); }
    QWidget *ControlloDiNome(const QString &nome) const { return m_controlli.value(nome); }
    // The row of its place a field built by CostruisciCampi stands on (-1 none).
    int RigaCampo(quint8 n) const { return m_righeCampi.value(n, -1); }

    // The window's captions by number, as etcLabel[n] (nullptr for none).
    class Etichette
    {
    public:
        QLabel *operator[](int n) const { return m_etichette.value(n); }

    private:
        friend class FinestraRecord;
        QHash<int, QLabel *> m_etichette;
    };
    Etichette etcLabel;

    // The list (nullptr for a window without one).
    QTableView *dbgElenco = nullptr;

    // ---- The list's current row followed ----------------------------------------
    //
    // What runs each time the list's current row moves, once the frame has
    // moved to it (a pane or a detail that shows the row's record): the window
    // names it once, in its constructor; an error let out of it is shown as
    // Protetto shows it. The frame gives the list its model at its start-up:
    // the window calls CollegaElenco where it may be the first to see it
    // (VisualizzaBrowse, SchedaVisualizza, RefreshBrowse, the list's focus),
    // and the follower is hooked to the list's selection once; true when it
    // was hooked by this call.
    void SeguiElenco(std::function<void()> aggiorna);
    bool CollegaElenco();

private:
    void PosizionaCampo(const DefinizioneDato &d, QWidget *controllo, PostoCampi &posto,
                        std::span<const EtichettaCampo> etichette);

    tqExplorerBar *m_frame = nullptr;
    QHash<quint8, QWidget *> m_controlliDati;
    QHash<QString, QWidget *> m_controlli;
    QHash<quint8, int> m_righeCampi;
    quint8 m_numeroDati = 0;
    bool m_elenco = true;
    std::function<void()> m_seguiElenco;
    QPointer<QObject> m_selezioneElenco;
    // The receiver of the list's hook-up: it goes before the list and the
    // frame (children of the window) do, so a going list never calls a
    // window that is no longer whole.
    QObject m_ascoltoElenco;
};
