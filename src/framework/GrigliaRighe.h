#pragma once

#include "common/Currency.h"

#include <QAbstractTableModel>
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
// it, and a text format (alignment: 1 centred, 2 right, 0 left; 16 word break).
class ModelloGrigliaRighe : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Cella
    {
        QString testo;
        Currency valore;
        int formato = 0;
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
    void impostaIntestazione(int colonna, const QString &testo);

private:
    std::vector<std::vector<Cella>> m_righe;
    std::vector<QString> m_intestazioni;
    int m_colonne = 0;
};

// The grid control of document lines: rows of text cells with column
// headers, the whole row shown as selected, in which nothing is edited in
// place. Typing asks its GrigliaRigheEventi to edit a cell; the editing
// object lays its own box over the cell. Rows and columns are numbered from
// 1; row 0 means no row. A row or column outside the grid raises Errore 9.
class GrigliaRighe : public QTableView
{
    Q_OBJECT
public:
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
    QFont FontCella(int riga, int colonna) const;
    void IntestazioneColonna(int colonna, const QString &testo);

    // The cell's rectangle relative to the grid's top-left corner, in pixels.
    QRect RettangoloCella(int riga, int colonna) const;
    // Width and height that the cell's text needs (height within the column's width).
    int LarghezzaTestoCella(int riga, int colonna) const;
    int AltezzaTestoCella(int riga, int colonna) const;
    int LarghezzaColonna(int colonna) const;
    void LarghezzaColonna(int colonna, int larghezza);
    void AdattaLarghezzaColonna(int colonna);
    void AdattaAltezzaRiga(int riga);
    int AltezzaRigaPredefinita() const;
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
    void richiesta(int riga, int colonna, int carattere);
    void scorrimento();

    ModelloGrigliaRighe *m_modello;
    GrigliaRigheEventi *m_ascoltatore = nullptr;
    bool m_modificabile = true;
    bool m_abilitata = true;
    bool m_inModifica = false;
    Qt::FocusPolicy m_politicaFuoco = Qt::StrongFocus;
};
