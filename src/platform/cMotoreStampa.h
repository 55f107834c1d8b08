#pragma once

#include "platform/DestinazioneStampa.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QFont;
class QFontMetricsF;
class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QFileDevice;
class QWidget;
class frmAvanzamentoStampa;

// The font of the texts that follow (Carattere): the name ("Arial" prints as
// Liberation Sans), the size in points (fractions allowed), bold and italic.
struct CarattereStampa
{
    QString Name = QStringLiteral("Arial");
    double Size = 10;
    bool Bold = false;
    bool Italic = false;

    bool operator==(const CarattereStampa &) const = default;
};

// The print job: one per print run. Pages are A4, laid out in millimetres from
// the top-left corner of the sheet: a page header and a page footer repeated
// on every page, and a body that flows line by line onto new pages. Each page
// is recorded as drawing instructions and its placeholders are filled when it
// is completed, so that the preview, the printer and a PDF file draw the same
// pages. The job ends in the preview, on the printer, in a PDF file, or in the
// file a caller asked for by its title ("__ALLEGATO__", "__POSTEL__...").
//
// In a PDF file each document's pages (with their copies) are drawn when the
// document ends and then dropped, so that a job of any length holds one
// document in memory; the file is given its name only by ChiudiStampa (a job
// that ends otherwise leaves none). The preview keeps every page, to draw
// them again, and so does the printer, which gets its job only whole.
class cMotoreStampa
{
public:
    cMotoreStampa();
    ~cMotoreStampa();
    cMotoreStampa(const cMotoreStampa &) = delete;
    cMotoreStampa &operator=(const cMotoreStampa &) = delete;

    // ---- Set-up ----
    void FormProprietario(QWidget *proprietario);
    void TipoStampa(int tipo); // 1 portrait, 2 landscape
    void NumeroCopie(int copie);
    // Settings that change nothing in this engine.
    void OpzionePreliminare(bool) {}
    void OpzioneAvvio(bool) {}
    void OpzioneStampa(bool valore) { OpzioneAvvio(valore); }
    // The job also keeps its export table (the preview offers to save it).
    void AbilitaEsportazione(bool attiva);
    void EsportazioneAttiva(bool attiva) { AbilitaEsportazione(attiva); }
    void TitoloDocumento(const QString &titolo);

    // ---- Page template ----
    void IniziaDocumento();
    void IniziaIntestazione();
    void FineIntestazione();
    void IniziaPiede();
    void FinePiede();
    void InizioCorpo(double y);
    void FineCorpo(double y);
    void DefinisciColonna(int colonna, double x, double larghezza, int allineamento);

    // ---- Writing ----
    CarattereStampa &Carattere() { return m_carattere; }
    // y 0 is the current line, another y moves the current line there; x 0
    // follows the previous text. The sixth value means nothing.
    void ScriviTesto(const QString &testo, int allineamento, double y, double x, bool aCapo = false, int nonUsato = 0);
    void ScriviCella(int colonna, const QString &testo, bool aCapo = false, int nonUsato = 0);
    void RigaSuccessiva();
    // A box with the two points as opposite corners when riquadro is not 0,
    // otherwise a line; the style values mean nothing.
    void Riquadro(double x1, double y1, double x2, double y2, int riquadro = 0, int s1 = 0, int s2 = 0, int s3 = 0,
                  int s4 = 0, int s5 = 0);
    // A picture, its format read from its content; 0 for both sizes prints it
    // at its own size.
    void StampaImmagine(double x, double y, const QString &percorso, double larghezza = 0, double altezza = 0);
    void SostituisciSegnaposto(const QString &nome, const QString &valore);
    int PaginaCorrente() const;
    // The y of the current line (mm from the page top): where a text with y 0
    // goes. A layout that prints at fixed places in the body (a heading)
    // reads it first and goes back to it afterwards.
    double RigaCorrente() const;
    void FineDocumento();

    // ---- Export ----
    void DefinisciColonnaEsportazione(int colonna, int flag = 0, int nonUsato = 0, int tipo = 0);
    void ScriviCellaEsportazione(int colonna, const QString &testo, int nonUsato = 0);
    void FineRigaEsportazione();

    // ---- Run ----
    // Asks where the job goes unless its title names a file output; false on
    // Annulla or when the output cannot be opened (the reason is shown). The
    // four numbers mean nothing; totale is the progress' full count.
    [[nodiscard]] bool IniziaStampa(const QString &titolo, int n1 = 0, int n2 = 0, int n3 = 0, int n4 = 0,
                                    int totale = 0);
    void ImpostaAvanzamento(int fatti);
    int LeggiAvanzamento() const { return m_avanzamento; }
    bool Interrotta();
    // Ends the job: preview, printer or file. False when a file could not be
    // written (the reason is shown) or the printer refused the job.
    bool ChiudiStampa();

    // ---- For tests and benchmarks ----
    // Every job's output goes to PDF files in the folder instead of the
    // preview, the printer or the PDF dialog (file outputs asked for by the
    // title keep their own path); the start answers risposta, and Interrotta
    // turns True once the progress reaches annullaAlPasso (-1: never).
    struct Prova
    {
        QString cartella;
        DestinazioneStampa risposta = DestinazioneStampa::Anteprima;
        int annullaAlPasso = -1;
    };
    static void ImpostaProva(const Prova &prova);
    static void TogliProva();
    // The files the jobs wrote under the test seam, in order.
    static QStringList FileProva();
    // The document titles (TitoloDocumento) of the jobs started under the test seam, in order.
    static QStringList DocumentiProva();
    // The texts the thread's jobs have shaped to measure their width so far
    // (a width already measured in the same font is taken again).
    static qint64 TestiMisurati();

    // The pages recorded so far, copies included, and the file written by the last ChiudiStampa.
    int NumeroPagine() const;
    QString FileScritto() const { return m_fileScritto; }
    // The pages recorded and not yet drawn on the job's output.
    int PagineInAttesa() const;
    // Draws every page not yet drawn, copies included, on the device (the preview's).
    void Disegna(QPagedPaintDevice *dispositivo) const;
    QPageLayout Impaginazione() const;

private:
    struct Operazione;
    struct Modello;
    struct Pagina;
    struct Font;
    struct Riga;
    struct Disegno;
    enum class Sezione { Corpo, Intestazione, Piede };
    enum class Uscita { Anteprima, Stampante, Pdf, FilePdf, FileXls };

    int IndiceFont();
    void AggiungiTesto(std::vector<Operazione> &riga, const QString &testo, int font, double sinistra, double y,
                       int allineamento, double ancora);
    void FineRiga(bool avanza);
    // Header and footer bands are recorded alike: opened at y 0, closed back to the body.
    void IniziaBanda(Sezione sezione, double &altezza);
    std::shared_ptr<Modello> FineBanda();
    void ApriContenuto();
    void CompletaPagina();
    void ChiudiDocumento();
    double CimaCorpo() const;
    double FondoCorpo() const;
    double CimaPiede() const;
    double Larghezza(int font, const QString &testo) const;
    void Risolvi(const Operazione &op, int pagina, double dy, std::vector<Operazione> &destinazione) const;
    std::vector<Operazione> &OperazioniSezione();
    void DisegnaPagine(QPainter &pittore, QPagedPaintDevice *dispositivo, bool &prima) const;
    // PDF outputs: the pages of the documents ended so far drawn on the
    // file, and dropped.
    void DisegnaDocumentiChiusi();
    void ApriDisegno();
    bool ScriviPdf(const QString &percorso);
    bool ConfermaFile();
    void ScartaFile();
    bool ScriviEsportazione(const QString &percorso, QString *errore) const;
    void MostraErrore(const QString &testo) const;

    QPointer<QWidget> m_proprietario;
    int m_tipo = 1;
    int m_copie = 1;
    bool m_esportazione = false;
    QString m_titoloDocumento;
    QString m_titolo;

    CarattereStampa m_carattere;
    CarattereStampa m_ultimoCarattere;
    int m_ultimoFont = -1;
    std::vector<std::unique_ptr<Font>> m_font;
    QHash<QString, int> m_indiciFont;
    std::vector<QImage> m_immagini;
    QHash<QString, int> m_indiciImmagini;

    Sezione m_sezione = Sezione::Corpo;
    std::shared_ptr<Modello> m_intestazione;
    std::shared_ptr<Modello> m_piede;
    std::shared_ptr<Modello> m_modelloInCorso;
    double m_inizioCorpo = -1;
    double m_fineCorpo = -1;
    double m_altezzaIntestazione = 0;
    double m_altezzaPiede = 0;

    struct Colonna
    {
        double x = 0;
        double larghezza = 0;
        int allineamento = 1;
    };
    QHash<int, Colonna> m_colonne;

    // The line being written: its items with y from the line's top.
    std::unique_ptr<Riga> m_riga;
    double m_y = 0;
    double m_xPrecedente = 0;
    bool m_yCorpoDaFissare = true; // the body's current line is still its top
    bool m_saltoInSospeso = false; // an empty line ran past the body: the next item starts a new page

    std::vector<Operazione> m_corpo; // the body of the page in hand
    bool m_paginaAperta = false;
    bool m_scritto = false; // written since the start or the last FineDocumento
    int m_paginaDocumento = 1;
    QHash<QString, QString> m_segnaposti;
    std::vector<Pagina> m_pagine;                 // recorded and not yet drawn
    std::vector<std::pair<int, int>> m_documenti; // of m_pagine: first page, count
    int m_pagineRegistrate = 0;                   // in the whole job, without copies
    int m_pagineCopie = 0;                        // in the whole job, copies included

    QHash<int, int> m_tipiEsportazione;
    std::vector<std::vector<std::pair<int, QString>>> m_righeEsportazione;
    std::vector<std::pair<int, QString>> m_rigaEsportazione;

    Uscita m_uscita = Uscita::Anteprima;
    QString m_percorsoUscita;
    std::unique_ptr<QPrinter> m_stampante;
    // The file of a file output: written in place when it is the temporary
    // attachment (its callers clear it before each job and move it away),
    // otherwise through a temporary file that replaces it at the end.
    std::unique_ptr<QFileDevice> m_file;
    std::unique_ptr<Disegno> m_disegno; // the PDF outputs' drawing on m_file: ended before it
    QPointer<frmAvanzamentoStampa> m_avanzamentoForm;
    int m_totale = 0;
    int m_avanzamento = 0;
    int m_percentoMostrato = -1;   // the per cent the progress window shows
    int m_passoMostrato = 0;       // the step it was shown at
    QElapsedTimer m_ultimoDisegno; // since the bar last moved
    bool m_interrotta = false;
    bool m_avviata = false;
    QString m_fileScritto;
};
