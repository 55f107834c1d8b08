/*
 * Builds a window whose frame callbacks append text entries to eventi, so that a test can compare
 * the exact order of calls. Dichiarazioni and Corpo supply the two parts of a menu page in the
 * shape CartellaFrame::scriviPagina takes. Host creates its controls first and the frame last; the
 * frame then calls back to ask for the database name, to have the controls bound to the aDati
 * slots, and to load, save or delete records. A callback that has a scripted function logs first
 * and then runs it, so the entry holds the values as the frame passed them. For save and delete
 * the script takes the place of the SQL.
 */
#pragma once

// A recording fixture for the frame's own tests, not a model for windows: it
// logs every event and lets a test script the answers, with SQL inline. The
// model of a record window is the customer-groups window frmGruppi in
// src/customers/ (its store beside it, list, cards, inner grid, print card).
//
// A business window for the tests of the card life cycle: a list of Rubrica,
// three input cards (card 0 with a sub-frame corInput12 and a nested panel
// that is not a card, card 1 with the sub-frame corInput21), one print card.
// Every event of the frame is recorded, in order, in a compact form; the
// host really reads and writes Rubrica through the named connection
// "dbProva", and its answers can be scripted.

#include "support/FrameDiProva.h"

#include "common/Errore.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "framework/tqExplorerBar.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QMap>
#include <QTableView>
#include <QWidget>

#include <functional>

namespace SchedaDiProva {

// The side-menu page of the window: three input cards without inner buttons,
// one print card, the list of Rubrica ordered by name (key 1) or code (key 2).
inline QMap<QString, QString> Dichiarazioni()
{
    // The totals must agree with the numbered entries: 3 input cards, 1 print card, 2 search keys,
    // 3 columns. An entry added here needs its total raised too. Numbering starts at 1 here but at
    // 0 in the widget names, so TitoloSchedaInput1 belongs to corInput0. QMap orders by key, so a
    // page written from this map lists the entries alphabetically, not in the order below.
    return {{QStringLiteral("TotaleSchedeInput"), QStringLiteral("3")},
            {QStringLiteral("ComandoSchedeInput"), QStringLiteral("&Conferma")},
            {QStringLiteral("TitoloSchedaInput1"), QStringLiteral("Anagrafica")},
            {QStringLiteral("PulsantiSchedaInput1"), QStringLiteral("0")},
            {QStringLiteral("TitoloSchedaInput2"), QStringLiteral("Condizioni")},
            {QStringLiteral("PulsantiSchedaInput2"), QStringLiteral("0")},
            {QStringLiteral("TitoloSchedaInput3"), QStringLiteral("Note")},
            {QStringLiteral("PulsantiSchedaInput3"), QStringLiteral("0")},
            {QStringLiteral("TotaleSchedeStampa"), QStringLiteral("1")},
            {QStringLiteral("TitoloSchedaStampa1"), QStringLiteral("Stampa clienti")},
            {QStringLiteral("IDHelp"), QStringLiteral("77")},
            {QStringLiteral("SqlSelect"), QStringLiteral("ID, Codice, RagioneSociale, CodiceFiscale")},
            {QStringLiteral("SqlFrom"), QStringLiteral("Rubrica")},
            {QStringLiteral("SqlWhere"), QString()},
            {QStringLiteral("TotaleChiaviRicerca"), QStringLiteral("2")},
            {QStringLiteral("ChiaveRicerca1"), QStringLiteral("RagioneSociale")},
            {QStringLiteral("ChiaveRicerca2"), QStringLiteral("Codice")},
            {QStringLiteral("CampiIntestazione"), QStringLiteral("Codice, RagioneSociale")},
            {QStringLiteral("TitoloElenco"), QStringLiteral("Clienti")},
            {QStringLiteral("TotaleColumnGrid"), QStringLiteral("3")},
            {QStringLiteral("ColumnGrid1"), QStringLiteral("Codice][Codice][1000][D][]")},
            {QStringLiteral("ColumnGrid2"), QStringLiteral("Ragione sociale][RagioneSociale][100%][S][]")},
            {QStringLiteral("ColumnGrid3"), QStringLiteral("Codice fiscale][CodiceFiscale][2000][S][]")}};
}

// The page's own menu: adding and deleting offered unless said otherwise.
inline QString Corpo(bool aggiungi = true, bool elimina = true)
{
    // scriviPagina puts this fragment into the page without escaping, so it has to remain
    // well-formed XHTML: attributes in quotes, inputs closed, checked written with a value. A
    // command that is not offered has its link left out altogether; the other links and the search
    // group stay the same.
    QString corpo = QStringLiteral("<div id=\"titleOperazioni\">Operazioni</div><div id=\"grpOperazioni\">");
    if (aggiungi)
        corpo += QStringLiteral("<a id=\"mnuAggiungi\" data-comando=\"#CMD:Aggiungi\">Nuovo</a>");
    if (elimina)
        corpo += QStringLiteral("<a id=\"mnuElimina\" data-comando=\"#CMD:Elimina\">Elimina</a>");
    corpo += QStringLiteral(
        "<a id=\"mnuModifica\" data-comando=\"#CMD:Modifica\">Apri</a>"
        "<a id=\"mnuStampa\" data-comando=\"#CMD:Stampa1\">Stampa</a></div>"
        "<div id=\"titleRicerca\">Ricerca</div><div id=\"grpRicerca\">"
        "<input type=\"text\" id=\"txtRicerca\" value=\"\" data-comando=\"#CMD:Ricerca\"/>"
        "<label><input type=\"radio\" name=\"ordine\" id=\"opz1\" checked=\"checked\" "
        "data-comando=\"#CMD:Ordine1\"/>Ragione sociale</label>"
        "<label><input type=\"radio\" name=\"ordine\" id=\"opz2\" data-comando=\"#CMD:Ordine2\"/>Codice</label>"
        "</div><div id=\"titleDettagli\">Dettagli</div><div id=\"grpDettagli\"><p>Dettagli</p></div>");
    return corpo;
}

// There is no Q_OBJECT here, so the class can live whole in a header without a moc step. The price
// is that it declares no signals or slots of its own and cannot be the target of qobject_cast.
class Host : public QWidget, public tqExplorerBarHost
{
public:
    struct Opzioni
    {
        QString nome = QStringLiteral("frmProvaScheda");
        QString database; // cDatabase given in InizializzaForm
        // When false, corStampa0 and txtDalCodice stay null, and InizializzaInput leaves slot 6
        // without a control.
        bool schedaStampa = true;
        // When false, the test has to assign frame itself before it calls attendiAvvio or lets
        // SchedaAggiungi, SchedaElimina or SchedaConferma run, because these dereference it
        // without a check.
        bool crea = true; // the frame is made in the constructor
        // Code (a line edit) and Attivo (a check box) are checked when left.
        bool controllaAllUscita = false;
    };

    explicit Host(const Opzioni &o) : m_opzioni(o)
    {
        setObjectName(o.nome);
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        // At 96 dpi one pixel is 15 twips: 800 pixels are 12000 twips, and 533 pixels are 7995,
        // the nearest whole pixel to 8000.
        resize(800, 533);
        dbgElenco = new QTableView(this);
        dbgElenco->setObjectName(QStringLiteral("dbgElenco"));

        corInput0 = new QGroupBox(this);
        corInput0->setObjectName(QStringLiteral("corInput0"));
        txtCodice = edit(corInput0, QStringLiteral("txtCodice"), 10);
        txtRagioneSociale = edit(corInput0, QStringLiteral("txtRagioneSociale"), 40);
        // The first digit of a sub-frame's name is its parent's number plus one: corInput12 lies
        // in corInput0, corInput21 in corInput1. pnlInterno has the same kind of parent but a name
        // outside this pattern, which gives the tests a nested control that belongs to no
        // sub-frame.
        corInput12 = new QFrame(corInput0);
        corInput12->setObjectName(QStringLiteral("corInput12"));
        corInput12->setGeometry(10, 80, 300, 40);
        txtFiscale = edit(corInput12, QStringLiteral("txtFiscale"), 5);
        pnlInterno = new QFrame(corInput0);
        pnlInterno->setObjectName(QStringLiteral("pnlInterno"));
        pnlInterno->setGeometry(10, 130, 300, 40);
        txtNidificato = edit(pnlInterno, QStringLiteral("txtNidificato"), 5);

        corInput1 = new QFrame(this);
        corInput1->setObjectName(QStringLiteral("corInput1"));
        chkAttivo = new QCheckBox(QStringLiteral("Attivo"), corInput1);
        chkAttivo->setObjectName(QStringLiteral("chkAttivo"));
        corInput21 = new QFrame(corInput1);
        corInput21->setObjectName(QStringLiteral("corInput21"));
        corInput21->setGeometry(10, 40, 300, 40);
        txtSconto = edit(corInput21, QStringLiteral("txtSconto"), 5);

        corInput2 = new QFrame(this);
        corInput2->setObjectName(QStringLiteral("corInput2"));
        txtNote = edit(corInput2, QStringLiteral("txtNote"), 10);

        if (o.schedaStampa) {
            corStampa0 = new QFrame(this);
            corStampa0->setObjectName(QStringLiteral("corStampa0"));
            txtDalCodice = edit(corStampa0, QStringLiteral("txtDalCodice"), 10);
        }
        // This comes last so that the controls already exist, with their names and parents, when
        // the frame receives the window. The window is passed twice, once as widget and once as
        // host of the callbacks.
        if (o.crea)
            frame = new tqExplorerBar(this, this);
    }

    tqExplorerBar *frame = nullptr;
    // The callbacks only append here and nothing in the class empties the list, so a test that
    // looks at one step alone has to clear it before that step.
    QStringList eventi;

    QTableView *dbgElenco = nullptr;
    QGroupBox *corInput0 = nullptr;
    QFrame *corInput12 = nullptr;
    QFrame *pnlInterno = nullptr;
    QFrame *corInput1 = nullptr;
    QFrame *corInput21 = nullptr;
    QFrame *corInput2 = nullptr;
    QFrame *corStampa0 = nullptr;
    QLineEdit *txtCodice = nullptr;
    QLineEdit *txtRagioneSociale = nullptr;
    QLineEdit *txtFiscale = nullptr;
    QLineEdit *txtNidificato = nullptr;
    QCheckBox *chkAttivo = nullptr;
    QLineEdit *txtSconto = nullptr;
    QLineEdit *txtNote = nullptr;
    QLineEdit *txtDalCodice = nullptr;

    // Scripted answers.
    std::function<void(bool &)> suSchedaAggiungi;
    // Runs after the host has read the record into slots 0 and 1, so it can still change the id,
    // the heading or the card that goes back to the frame.
    std::function<void(qint32 &, QString &, quint8 &)> suSchedaCarica;
    std::function<void(bool &)> suSchedaModificata;
    std::function<void(qint32 &, bool &)> suSchedaConferma; // replaces the host's own save
    std::function<void(qint32, bool &)> suSchedaElimina;    // replaces the host's own delete
    std::function<void(bool &, quint8)> suSchedaValidate;
    std::function<void(quint8)> suStampa;
    std::function<void(qint32 &, QString &, quint8 &, bool &)> suMenuComando;
    std::function<void(qint32, bool &, qint32)> suSelezioneValidate;
    std::function<void(bool &, QString &)> suElencoSeleziona;
    std::function<void(QString &, bool &)> suF2Conferma;
    std::function<void(bool &)> suSchedaInternaConferma;
    std::function<void(QStringList &, QString &)> suFormRiduciAIcona;
    // The key text written into the new record's name field by SchedaAzzera.
    QString nomePredefinito;

    bool attendiAvvio(int millisecondi = 5000)
    {
        // The frame finishes starting while events are processed, so the wait has to run the event
        // loop rather than sleep. Each round handles pending events for at most about 20 ms and
        // then looks at the flag and the clock again. On a timeout the result is false and no
        // error is raised, so the caller must check it.
        QElapsedTimer t;
        t.start();
        while (!frame->Inizializzato() && t.elapsed() < millisecondi)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return frame->Inizializzato();
    }

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override
    {
        eventi << QStringLiteral("InizializzaForm");
        cDatabase = m_opzioni.database;
        // Seven slots, aDati[0] to aDati[6], which are the ones InizializzaInput fills. Binding an
        // eighth control means raising this number first.
        nInput = 7;
    }
    void InizializzaInput(DatiScheda &aDati) override
    {
        eventi << QStringLiteral("InizializzaInput");
        // The slot order is not the card order: slots 0, 1, 3 and 5 are on card 0 (3 in
        // corInput12, 5 in pnlInterno), slots 2 and 4 on card 1, slot 6 on the print card.
        // SchedaCarica, SchedaAzzera and SchedaConferma use these numbers directly, so a change of
        // order here must be carried over to them.
        aDati[0].ControlloAssociato(txtCodice);
        aDati[0].Etichetta(QStringLiteral("Codice"));
        aDati[1].ControlloAssociato(txtRagioneSociale);
        aDati[1].Etichetta(QStringLiteral("Ragione sociale"));
        aDati[2].ControlloAssociato(chkAttivo);
        aDati[3].ControlloAssociato(txtFiscale);
        aDati[3].Etichetta(QStringLiteral("Codice fiscale"));
        aDati[4].ControlloAssociato(txtSconto);
        aDati[4].Etichetta(QStringLiteral("Sconto"));
        aDati[5].ControlloAssociato(txtNidificato);
        aDati[5].Etichetta(QStringLiteral("Nidificato"));
        if (txtDalCodice)
            aDati[6].ControlloAssociato(txtDalCodice);
        // The label is set even without a print card, since the slot exists whenever seven are
        // asked for.
        aDati[6].Etichetta(QStringLiteral("Dal codice"));
        // Both calls pass the option itself, so false is set explicitly too; the other five slots
        // keep their default.
        aDati[0].ControllaAllUscita(m_opzioni.controllaAllUscita);
        aDati[2].ControllaAllUscita(m_opzioni.controllaAllUscita);
    }
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override
    {
        // The entry is written before the script runs. If a test changes cComando or nScheda, the
        // log still shows what the frame asked for, and the change travels back through the
        // references.
        eventi << QStringLiteral("MenuComando(%1,%2,%3)").arg(nTipo).arg(cComando).arg(nScheda);
        if (suMenuComando)
            suMenuComando(nTipo, cComando, nScheda, AnnullaComando);
    }
    void ElencoSeleziona(bool &lCancelUnload, QString &cEsegueMenu) override
    {
        eventi << QStringLiteral("ElencoSeleziona");
        if (suElencoSeleziona)
            suElencoSeleziona(lCancelUnload, cEsegueMenu);
    }
    void SchedaAggiungi(bool &Annulla) override
    {
        // The phase is read from the frame at the moment of the call, so the log also proves in
        // which state the frame raised the event. SchedaElimina and SchedaConferma do the same.
        eventi << QStringLiteral("SchedaAggiungi(%1)").arg(frame->FaseScheda());
        if (suSchedaAggiungi)
            suSchedaAggiungi(Annulla);
    }
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override
    {
        eventi << QStringLiteral("SchedaAzzera(%1)").arg(cIntestazione);
        // Valore with an argument writes the slot, without one it reads it. Slot 1 is the name,
        // and it is left alone when no default has been scripted.
        if (!nomePredefinito.isEmpty())
            (void)aDati[1].Valore(nomePredefinito);
    }
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override
    {
        eventi << QStringLiteral("SchedaCarica(%1,%2,%3)").arg(IDRecord).arg(cIntestazione).arg(nScheda);
        // Only the code and the name are read, each by its own one-value query; the remaining
        // slots are not filled here. The queries use the id the frame passed, because the script
        // that may change IDRecord runs after them.
        auto &c = tqGestioneTabelle::ConnessioniAperte(QStringLiteral("dbProva"));
        (void)aDati[0].Valore(c.Valore(QStringLiteral("SELECT Codice FROM Rubrica WHERE ID = ?"), {IDRecord}));
        (void)aDati[1].Valore(c.Valore(QStringLiteral("SELECT RagioneSociale FROM Rubrica WHERE ID = ?"), {IDRecord}));
        if (suSchedaCarica)
            suSchedaCarica(IDRecord, cIntestazione, nScheda);
    }
    void SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla) override
    {
        eventi << QStringLiteral("SchedaElimina(%1,%2)").arg(IDRecord).arg(frame->FaseScheda());
        if (suSchedaElimina) {
            // With a script the row stays in Rubrica unless the script deletes it, so a test can
            // refuse the deletion through Annulla or merely observe it.
            suSchedaElimina(IDRecord, Annulla);
            return;
        }
        tqGestioneTabelle::ConnessioniAperte(QStringLiteral("dbProva"))
            .Esegui(QStringLiteral("DELETE FROM Rubrica WHERE ID = ?"), {IDRecord});
    }
    void SchedaModificata(DatiScheda &, bool &lModificata) override
    {
        eventi << QStringLiteral("SchedaModificata(%1)").arg(int(lModificata));
        if (suSchedaModificata)
            suSchedaModificata(lModificata);
    }
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override
    {
        eventi << QStringLiteral("SchedaConferma(%1,%2)").arg(IDRecord).arg(frame->FaseScheda());
        if (suSchedaConferma) {
            suSchedaConferma(IDRecord, Annulla);
            return;
        }
        // The host's own save: a refusal of the database is told, and the card stays.
        auto &c = tqGestioneTabelle::ConnessioniAperte(QStringLiteral("dbProva"));
        // Read once before the branch, because the insert uses it twice: as the name and, in upper
        // case, as the search key.
        const QString nome = aDati[1].Valore().toString();
        try {
            // An id of 0 means a new record; any other id updates the existing row. Only an Errore
            // is caught below, and other exceptions pass through to the caller.
            if (IDRecord == 0) {
                c.Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca, CodiceFiscale, "
                                        "Attivo) VALUES (?,?,?,?,?)"),
                         {aDati[0].Valore().toInt(), nome, nome.toUpper(), aDati[3].Valore(), true});
                // The new id goes back to the frame through the reference; in a freshly made,
                // empty Rubrica the 0 becomes 1. SQLite keeps last_insert_rowid() per connection,
                // so it has to be asked on the same connection as the insert and before another
                // insert runs there.
                IDRecord = c.Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
            } else {
                c.Esegui(QStringLiteral("UPDATE Rubrica SET Codice = ?, RagioneSociale = ? WHERE ID = ?"),
                         {aDati[0].Valore().toInt(), nome, IDRecord});
            }
        } catch (const Errore &e) {
            tqSistema::Messaggio(QStringLiteral("Salvataggio non riuscito: ") + e.Descrizione(), tqSistema::vbCritical,
                                 QStringLiteral("Rubrica"));
            // When the insert itself is refused, IDRecord is still 0, so confirming the card again
            // tries another insert and not an update.
            Annulla = true;
        }
    }
    void SchedaAnnulla(DatiScheda &, qint32 IDRecord, bool lNonInizializzare) override
    {
        eventi << QStringLiteral("SchedaAnnulla(%1,%2)").arg(IDRecord).arg(int(lNonInizializzare));
    }
    void SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8 nScheda) override
    {
        eventi << QStringLiteral("SchedaVisualizza(%1,%2)").arg(nTipo).arg(nScheda);
    }
    void SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo) override
    {
        eventi << QStringLiteral("SchedaValidate(%1)").arg(nControllo);
        if (suSchedaValidate)
            suSchedaValidate(Annulla, nControllo);
    }
    void StampaValidate(DatiScheda &, bool &, quint8 nControllo) override
    {
        // The cancel flag is left as the frame passed it, and no script can change it: on the
        // print card this host never refuses a value.
        eventi << QStringLiteral("StampaValidate(%1)").arg(nControllo);
    }
    void Stampa(quint8 nScheda) override
    {
        eventi << QStringLiteral("Stampa(%1)").arg(nScheda);
        if (suStampa)
            suStampa(nScheda);
    }
    void SelezioneValidate(qint32 IDRecord, bool &Annulla, qint32 Operazione) override
    {
        eventi << QStringLiteral("SelezioneValidate(%1,%2)").arg(IDRecord).arg(Operazione);
        if (suSelezioneValidate)
            suSelezioneValidate(IDRecord, Annulla, Operazione);
    }
    void F2Conferma(QString &cReturn, bool &lTabKey) override
    {
        eventi << QStringLiteral("F2Conferma(%1)").arg(cReturn);
        if (suF2Conferma)
            suF2Conferma(cReturn, lTabKey);
    }
    // The visibility flag is not touched, so the frame's own value stands; HostProva, by contrast,
    // writes it on each call.
    void VisualizzaBrowse(bool &) override { eventi << QStringLiteral("VisualizzaBrowse"); }
    void RefreshBrowse(qint32 IDRecord, QString cFaseScheda, bool Annulla, bool lNonInizializzare) override
    {
        // The flags are cast to int so that they are logged as 0 or 1. The phase comes in as an
        // argument here and is not asked of the frame.
        eventi << QStringLiteral("RefreshBrowse(%1,%2,%3,%4)")
                      .arg(IDRecord)
                      .arg(cFaseScheda)
                      .arg(int(Annulla))
                      .arg(int(lNonInizializzare));
    }
    void SchedaInternaVisualizza(DatiScheda &, quint8 nScheda, qint32 nOperazione, bool &) override
    {
        eventi << QStringLiteral("SchedaInternaVisualizza(%1,%2)").arg(nScheda).arg(nOperazione);
    }
    void SchedaInternaConferma(DatiScheda &, quint8 nScheda, qint32 nOperazione, bool &Annulla) override
    {
        // The script receives only the cancel flag; the card and the operation have to be read
        // from the log entry.
        eventi << QStringLiteral("SchedaInternaConferma(%1,%2)").arg(nScheda).arg(nOperazione);
        if (suSchedaInternaConferma)
            suSchedaInternaConferma(Annulla);
    }
    void SchedaInternaElimina(DatiScheda &, quint8 nScheda, bool &) override
    {
        eventi << QStringLiteral("SchedaInternaElimina(%1)").arg(nScheda);
    }
    void SchedaInternaAnnulla(DatiScheda &, quint8 nScheda, bool) override
    {
        eventi << QStringLiteral("SchedaInternaAnnulla(%1)").arg(nScheda);
    }
    void FormRiduciAIcona(QStringList &aDatiGlobali, QString &cTitolo) override
    {
        // aDatiGlobali is not part of the entry. A test that cares about its content must look at
        // it, or fill it, in the script.
        eventi << QStringLiteral("FormRiduciAIcona(%1)").arg(cTitolo);
        if (suFormRiduciAIcona)
            suFormRiduciAIcona(aDatiGlobali, cTitolo);
    }

private:
    // riga is the top edge in pixels within the parent, not a row number. With a height of 22, the
    // field at 10 ends before the one at 40 begins. Positions add up through the parents:
    // txtFiscale at 5 inside corInput12, itself at 80, lies 85 pixels below the top of corInput0.
    // The parent owns the field and deletes it.
    static QLineEdit *edit(QWidget *genitore, const QString &nome, int riga)
    {
        auto *e = new QLineEdit(genitore);
        e->setObjectName(nome);
        e->setGeometry(10, riga, 200, 22);
        return e;
    }

    // A copy, since InizializzaForm and InizializzaInput read it when the frame calls them,
    // possibly long after the constructor's argument is gone.
    Opzioni m_opzioni;
};

} // namespace SchedaDiProva
