#pragma once

#include "common/Currency.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QTableView>

#include <vector>

// What a grid tells the object that edits it (cDataGrid). Calls are
// synchronous, from the grid's own handlers.
class GrigliaRigheEventi
{
public:
    virtual ~GrigliaRigheEventi() = default;
    // Typing in the grid asks to edit a cell: carattere is the character
    // typed, 13 for Enter, 0 for a double click. annulla True tells the grid
    // that no editing starts.
    virtual void RichiestaModifica(int riga, int colonna, int carattere, bool &annulla) = 0;
    // The editing in progress must stop: the grid scrolled under it, or it
    // was told that editing ended (FineModifica).
    virtual void AnnullaModifica() = 0;
    // The current row or column changed (0 when there is none).
    virtual void SelezioneCambiata(int riga, int colonna) = 0;
    // A key goes down in the grid, before the grid acts on it: codice is the
    // key's code (GrigliaRigheCalcoli::CodiceTasto), set to 0 to swallow it;
    // ripetuto is true for a key repeated by being held down.
    virtual void TastoGiu(int &codice, int shift, bool ripetuto) = 0;
    // The grid took the focus.
    virtual void FuocoRicevuto() = 0;
};

// The rows of a GrigliaRighe: per cell a text, a Currency value kept beside
// it, a text format (alignment: 1 centred, 2 right, 0 left; 16 word break:
// without it a text keeps to its own lines) and a text colour (invalid: the
// grid's own).
class ModelloGrigliaRighe : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Cella
    {
        QString testo;
        Currency valore;
        int formato = 0;
        QColor colore;
        bool grassetto = false;
    };

    explicit ModelloGrigliaRighe(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Rows and columns from 0 here; the grid's members number them from 1.
    void impostaRighe(int n);
    void impostaColonne(int n);
    void inserisciRiga(int prima); // prima == rowCount() appends
    void rimuoviRiga(int riga);
    const Cella &cella(int riga, int colonna) const;
    void impostaTesto(int riga, int colonna, const QString &testo);
    void impostaValore(int riga, int colonna, Currency valore);
    void impostaFormato(int riga, int colonna, int formato);
    void impostaColore(int riga, int colonna, const QColor &colore);
    void impostaGrassetto(int riga, int colonna, bool grassetto);
    // Puts the rows in the order given (ordine[i]: the row, from 0, that becomes row i).
    void riordinaRighe(const std::vector<int> &ordine);
    void impostaIntestazione(int colonna, const QString &testo);
    void impostaAllineamentoIntestazione(int colonna, int formato);

    // While suspended, changed cells are not announced one by one: resuming
    // announces the whole grid once (the grid's redraw switched off and on).
    void sospendiNotifiche(bool sospese);

private:
    void cambiata(int riga, int colonna, const QList<int> &ruoli);

    std::vector<std::vector<Cella>> m_righe;
    std::vector<QString> m_intestazioni;
    std::vector<int> m_allineamentiIntestazione;
    int m_colonne = 0;
    bool m_sospese = false;
    bool m_cambiateSospese = false;
};

// The grid control of document lines: rows of text cells with column
// headers, the whole row shown as selected, in which nothing is edited in
// place. Typing asks its GrigliaRigheEventi to edit a cell; the editing
// object lays its own box over the cell. Rows and columns are numbered from
// 1; row 0 means no row. A row or column outside the grid raises Errore 9.
//
// Columns may carry a key, by which they are addressed as by their position
// (a key that the grid lacks raises Errore 9 too), a display format, and be
// hidden: a hidden column holds values that the rows need and does not show.
class GrigliaRighe : public QTableView
{
    Q_OBJECT
public:
    // Text formats of a cell (FormatoTestoCella), as bits.
    enum FormatoCella : int {
        Sinistra = 0, // left, on the text's own lines
        Centrato = 1,
        Destra = 2,
        ACapo = 16, // wrapped at the column's width
    };

    explicit GrigliaRighe(QWidget *parent = nullptr);
    ~GrigliaRighe() override;

    void Ascoltatore(GrigliaRigheEventi *ascoltatore) { m_ascoltatore = ascoltatore; }
    GrigliaRigheEventi *Ascoltatore() const { return m_ascoltatore; }
    ModelloGrigliaRighe *Modello() const { return m_modello; }

    int Righe() const;
    void Righe(int n);
    int Colonne() const;
    void Colonne(int n);
    // Appends a row, or inserts one before row prima (the current row, when
    // it is at or after prima, moves down with its row).
    void AggiungiRiga(int prima = 0);
    void RimuoviRiga(int riga);

    int RigaCorrente() const;
    void RigaCorrente(int riga);
    int ColonnaCorrente() const;

    QString TestoCella(int riga, int colonna) const;
    void TestoCella(int riga, int colonna, const QString &testo);
    Currency ValoreCella(int riga, int colonna) const;
    void ValoreCella(int riga, int colonna, Currency valore);
    int FormatoTestoCella(int riga, int colonna) const;
    void FormatoTestoCella(int riga, int colonna, int formato);
    // The cell's font: the grid's own, bold when GrassettoCella is set.
    QFont FontCella(int riga, int colonna) const;
    bool GrassettoCella(int riga, int colonna) const;
    void GrassettoCella(int riga, int colonna, bool grassetto);
    void IntestazioneColonna(int colonna, const QString &testo);
    // Text, format and value of a cell at once (the value kept apart from the text).
    void ImpostaCella(int riga, int colonna, const QString &testo, int formato);
    void ImpostaCella(int riga, int colonna, const QString &testo, int formato, Currency valore);

    // ---- Columns by key ------------------------------------------------------
    // Adds a column at the 1-based position posizione (0: after the last) and
    // returns its position. A position past the next one leaves a gap: the
    // positions skipped get hidden columns without key, which nothing uses.
    // A hidden column (visibile false) has no heading. Raises Errore 5 for a
    // key that the grid has already or a position already taken.
    int AggiungiColonna(const QString &chiave, const QString &intestazione = QString(), int larghezza = 0,
                        bool visibile = true, int posizione = 0, int allineamentoIntestazione = Sinistra);
    // Position of the column of that key; Errore 9 when none.
    int IndiceColonna(const QString &chiave) const;
    bool EsisteColonna(const QString &chiave) const;
    QString ChiaveColonna(int colonna) const;
    bool ColonnaVisibile(int colonna) const;
    void ColonnaVisibile(int colonna, bool visibile);
    // The column's display format ("#,##0.00", "dd/mm/yy" ...): kept for the
    // code that fills the column (TestoFormattato); the grid shows texts as set.
    QString FormatoColonna(int colonna) const;
    void FormatoColonna(const QString &chiave, const QString &formato);
    // A value shown with its column's format ("#,##0.00" when the column has
    // none); a value with more decimals than the format shows keeps them
    // ("0,9999", "0,125").
    QString TestoFormattato(int colonna, Currency valore) const;

    // The same members by key.
    QString TestoCella(int riga, const QString &chiave) const { return TestoCella(riga, IndiceColonna(chiave)); }
    void TestoCella(int riga, const QString &chiave, const QString &testo)
    {
        TestoCella(riga, IndiceColonna(chiave), testo);
    }
    Currency ValoreCella(int riga, const QString &chiave) const { return ValoreCella(riga, IndiceColonna(chiave)); }
    void ValoreCella(int riga, const QString &chiave, Currency valore)
    {
        ValoreCella(riga, IndiceColonna(chiave), valore);
    }
    int FormatoTestoCella(int riga, const QString &chiave) const
    {
        return FormatoTestoCella(riga, IndiceColonna(chiave));
    }
    void ImpostaCella(int riga, const QString &chiave, const QString &testo, int formato)
    {
        ImpostaCella(riga, IndiceColonna(chiave), testo, formato);
    }
    void ImpostaCella(int riga, const QString &chiave, const QString &testo, int formato, Currency valore)
    {
        ImpostaCella(riga, IndiceColonna(chiave), testo, formato, valore);
    }
    int LarghezzaColonna(const QString &chiave) const { return LarghezzaColonna(IndiceColonna(chiave)); }
    void LarghezzaColonna(const QString &chiave, int larghezza) { LarghezzaColonna(IndiceColonna(chiave), larghezza); }

    // ---- Colours ---------------------------------------------------------------
    // Text colour of a cell, or of every cell of a row; invalid: the grid's own.
    QColor ColoreTestoCella(int riga, int colonna) const;
    void ColoreTestoRiga(int riga, const QColor &colore);
    // Text colour of the selected row; invalid: the system's highlighted-text colour.
    QColor ColoreTestoSelezione() const;
    void ColoreTestoSelezione(const QColor &colore);

    // The grid takes the focus with Tab (a tab stop) or not.
    void PuntoTabulazione(bool attivo);
    bool PuntoTabulazione() const;
    // Width the columns can share: the grid's inside, without border and vertical scroll bar.
    int LarghezzaDisponibile() const;

    // The cell's rectangle relative to the grid's top-left corner, in pixels.
    QRect RettangoloCella(int riga, int colonna) const;
    // Width and height that the cell's text needs (height within the column's width).
    int LarghezzaTestoCella(int riga, int colonna) const;
    int AltezzaTestoCella(int riga, int colonna) const;
    int LarghezzaColonna(int colonna) const;
    void LarghezzaColonna(int colonna, int larghezza);
    void AdattaLarghezzaColonna(int colonna);
    // The width that the column's heading needs to be read whole; 0 for a
    // column without a heading.
    int LarghezzaIntestazione(int colonna) const;
    int LarghezzaIntestazione(const QString &chiave) const { return LarghezzaIntestazione(IndiceColonna(chiave)); }
    void AdattaAltezzaRiga(int riga);
    // Every row fitted as AdattaAltezzaRiga does.
    void AdattaAltezzaRighe();
    int AltezzaRigaPredefinita() const;
    // How many texts the grid has laid out to measure a cell's height (a
    // whole text or a line of it): most wrapped texts are measured by their
    // words' widths without a layout.
    int TestiImpaginati() const { return m_impaginazioni; }

    // ---- Sorting -----------------------------------------------------------------
    // Sort keys, applied in the order added: column, ascending or not, and
    // numeric (the cells' kept values) or text (the texts, without regard to
    // case). Ordina puts the rows in that order (rows equal on every key keep
    // their order); the current row stays on its row.
    void AzzeraChiaviOrdinamento();
    void AggiungiChiaveOrdinamento(int colonna, bool crescente = true, bool numerica = false);
    void Ordina();
    // Brings the cell into view; a scroll while a cell is edited asks to stop the editing.
    void MostraCella(int riga, int colonna);
    // The editing object's editing is over: AnnullaModifica follows.
    void FineModifica();

    void Ridisegno(bool attivo);
    bool Ridisegno() const { return updatesEnabled(); }
    // Edit requests are raised only while the grid is editable.
    void Modificabile(bool attivo) { m_modificabile = attivo; }
    bool Modificabile() const { return m_modificabile; }
    // While off the grid takes no mouse, wheel or key input and no focus by
    // clicking; it is drawn as usual.
    void Abilitata(bool attiva);
    bool Abilitata() const { return m_abilitata; }
    void SelezioneRigaIntera(bool attiva);
    bool SelezioneRigaIntera() const;

    // The grid's answer to a key that asks to edit its current row: 13 for
    // Enter, a character's code for a typed character.
    void RichiediModifica(int carattere);

    // Moves the focus to the next (or previous) control, as Tab (Shift+Tab) would.
    void SpostaFuoco(bool avanti);

signals:
    // What the grid's own window hears, beside the editing object: a key
    // going down (before the editing object and the grid act on it; codice,
    // as GrigliaRigheEventi::TastoGiu, set to 0 swallows it), the focus
    // taken, the current row changed (0: none), a double click on a cell.
    // Connect them directly: the key's code is read back after the call.
    void TastoGiu(int &codice, int shift);
    void FuocoRicevuto();
    void RigaCambiata(int riga);
    void DoppioClic(int riga, int colonna);

protected:
    bool event(QEvent *evento) override;
    bool viewportEvent(QEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void mouseDoubleClickEvent(QMouseEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void currentChanged(const QModelIndex &corrente, const QModelIndex &precedente) override;

private:
    void controllaCella(int riga, int colonna) const;
    void controllaColonna(int colonna) const;
    // Height of a cell's text (rows and columns from 0).
    int altezzaCella(const QFontMetrics &fm, int riga, int colonna) const;
    // AdattaAltezzaRiga of a row (0-based), with the grid's font measured.
    void adattaAltezzaRiga(int riga, const QFontMetrics &fm, int altezzaUnaRiga);
    // Lines of a plain text wrapped at larghezza; 0 when only the full layout can tell.
    int righeParole(const QString &testo, int larghezza) const;
    void richiesta(int riga, int colonna, int carattere);
    void scorrimento();

    struct ChiaveOrdinamento
    {
        int colonna = 0;
        bool crescente = true;
        bool numerica = false;
    };
    std::vector<ChiaveOrdinamento> m_chiaviOrdinamento;

    ModelloGrigliaRighe *m_modello;
    GrigliaRigheEventi *m_ascoltatore = nullptr;
    std::vector<QString> m_chiavi;                   // per column from 0; empty: no key
    QHash<QString, int> m_posizioniChiavi;           // key -> position
    mutable QHash<QString, qreal> m_larghezzeParole; // widths of words met, in m_fontParole
    mutable QFont m_fontParole;
    mutable QHash<QString, bool> m_righeMisurate; // "width|line" -> the line holds its last word, in m_fontParole
    mutable int m_impaginazioni = 0;
    std::vector<QString> m_formati; // display formats, per column from 0
    bool m_modificabile = true;
    bool m_abilitata = true;
    bool m_inModifica = false;
    Qt::FocusPolicy m_politicaFuoco = Qt::StrongFocus;
};
