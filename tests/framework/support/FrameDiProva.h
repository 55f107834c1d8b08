#pragma once

#include "framework/tqAmbienteFrame.h"
#include "framework/tqExplorerBar.h"

#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QTableView;
class QTableWidget;

// The main window's side as the frame sees it, recorded. A stand-in main
// window is the first loaded window, so that a framed window opened in a test
// is the second, as one opened from the main menu.
class AmbienteFinto : public tqAmbienteFrame
{
public:
    AmbienteFinto();
    ~AmbienteFinto() override;
    void ImpostaPannelloAccesso(const QString &cTesto, bool lVisibile) override;
    void NascondiPannelloAccesso() override;
    bool AccountAttivi() const override { return account; }
    void MostraGuida(const QString &cPagina) override { guide << cPagina; }
    bool StampantePresente() const override { return stampante; }
    // Loads stand-in windows after the main window, so that the next framed
    // window makes n loaded windows.
    void finestreCaricate(int n);

    QString testoPannello;
    bool pannelloVisibile = false;
    int scritturePannello = 0;
    bool account = false;
    bool stampante = true;
    QStringList guide; // help pages opened
    QWidget principale;

private:
    tqAmbienteFrame *m_precedente;
    std::vector<std::unique_ptr<QWidget>> m_altre;
};

// A program folder with its Menu folder, redirected into a temporary folder,
// and a company-like database Prova.db (tables Rubrica and SigleIva) built
// with the schema engine.
class CartellaFrame
{
public:
    CartellaFrame();
    ~CartellaFrame();
    bool valida() const { return m_dir.isValid(); }
    QString percorso() const { return m_dir.path() + QLatin1Char('/'); }
    // The database path without extension, as a host names it.
    QString database() const { return percorso() + QStringLiteral("Prova"); }

    // Copies tests/fixtures/Menu/<nome> into the Menu folder.
    void copiaPagina(const QString &nome);
    // Writes a page: the declarations (id -> text, escaped) in a hidden
    // block, then the body's own XHTML.
    void scriviPagina(const QString &nome, const QMap<QString, QString> &dichiarazioni, const QString &corpo = {});

    // Rows of Rubrica: (Codice, RagioneSociale, CodiceFiscale, Fido in cents, Attivo).
    int aggiungiCliente(int codice, const QString &ragioneSociale, const QString &codiceFiscale = {},
                        qint64 fidoCentesimi = 0, bool attivo = true);
    int aggiungiSigla(const QString &codice, const QString &descrizione);

private:
    QTemporaryDir m_dir;
    QString m_programmaPrecedente;
};

// A business window for the tests: a list, two input cards (the first with
// an inner grid and an inner card), a print card; every frame event is
// recorded, and the answers can be scripted.
class HostProva : public QWidget, public tqExplorerBarHost
{
    Q_OBJECT
public:
    struct Opzioni
    {
        QString nome = QStringLiteral("frmProvaHost");
        QString database; // cDatabase given in InizializzaForm
        quint8 nInput = 4;
        bool schedaStampa = true;
        bool legaDati = true; // InizializzaInput binds aDati 0..3
    };

    explicit HostProva(const Opzioni &opzioni);
    ~HostProva() override;

    tqExplorerBar *frame = nullptr;
    QStringList eventi;

    QTableView *dbgElenco = nullptr;
    QGroupBox *corInput0 = nullptr;
    QWidget *corInput1 = nullptr;
    QWidget *corScheda0 = nullptr;
    QWidget *corStampa0 = nullptr;
    QTableWidget *grdInput0 = nullptr;
    QLineEdit *txtCodice = nullptr;
    QLineEdit *txtRagioneSociale = nullptr;
    QCheckBox *chkAttivo = nullptr;
    QComboBox *cmbTipo = nullptr;

    // Scripted answers.
    std::function<void(qint32 &, QString &, quint8 &, bool &)> suMenuComando;
    std::function<void(qint32, bool &, qint32)> suSelezioneValidate;
    std::function<void(quint8, qint32, bool &)> suSchedaInternaVisualizza;
    bool grigliaVisibile = true;

    // Runs the event loop until the frame has started.
    bool attendiAvvio(int millisecondi = 5000);

    void CampoRicercaFocus() override;
    void CampoRicercaLostFocus() override;
    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SelezioneValidate(qint32 IDRecord, bool &Annulla, qint32 Operazione) override;
    void VisualizzaBrowse(bool &Visible) override;
    void SchedaInternaVisualizza(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla) override;
    void SchedaInternaElimina(DatiScheda &aDati, quint8 nScheda, bool &Annulla) override;
    void SchedaInternaAnnulla(DatiScheda &aDati, quint8 nScheda, bool Annulla) override;

private:
    Opzioni m_opzioni;
};
