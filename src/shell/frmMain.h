#pragma once

#include "database/ServiziAzienda.h"
#include "platform/cBarraMenu.h"
#include "platform/cElencoRecenti.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolBar;
class QToolButton;

// The program's main window: menu bar, command toolbar, quick-search box,
// logo band, the desktop with the label of the company in line and the
// product panel, and the status bar with the panels USER and ACCESSO. It
// hands every command to the dispatcher and serves the company session
// (ServiziAzienda::FinestraPrincipale). One exists at a time (Istanza).
class frmMain : public QMainWindow, public ServiziAzienda::FinestraPrincipale
{
    Q_OBJECT

public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The main window, nullptr when none is loaded.
    static frmMain *Istanza();

    // The menu object and the recent-companies list.
    cBarraMenu barMenu;
    cElencoRecenti MRUList;

    // Enables the company-dependent menu items and toolbar buttons that the
    // user's rights allow when Abilita is True, disables them otherwise.
    // Only Key 0 is defined; any other Key changes nothing.
    void AttivaOpzione(int Key, bool Abilita = false) override;
    // Shows the recent companies on the File menu ("§" as "-", "&" of the
    // names shown as typed); positions without an entry are cleared and disabled.
    void DisplayMRUList() override;
    // The menu's click handler: hands the item's key to the dispatcher.
    void barMenu_Click(int ItemNumber);
    // The user's rights on the menu items under the rights system and on the
    // toolbar buttons (the flag of the menu item of the same key), then
    // AttivaOpzione with the company in line.
    void ApplicaDirittiUtente();

    // ServiziAzienda::FinestraPrincipale
    QWidget *Finestra() override { return this; }
    void Abilita(bool lAbilita) override;
    void AggiungiRecente(const QString &cVoce) override;
    void SelezionataVoce(const QString &cChiave, bool lSelezionata) override;
    void ImpostaSpazioInfo(const QString &cDidascalia, const QString &cSuggerimento) override;
    void ScaricaAbout() override;

    // The command toolbar and its buttons by key.
    QToolBar *Toolbar() const { return m_toolbar; }
    QAction *PulsanteToolbar(const QString &chiave) const;
    // The label of the company in line.
    QLabel *SpazioInfo() const { return m_spazioInfo; }

    // Lookup entry points: each opens its lookup window as a fresh modal
    // instance on the code control's text and writes the choice back. The
    // list belongs to the window of the code control (else the window in
    // use), which is raised and activated again when the list closes.
    // EseguiElenco runs one by name, without regard to case (false: no such entry point).
    bool EseguiElenco(const QString &nome, QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoClienti(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoClientiF4(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoProgrammi(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoPrestazioni(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoPrestazioniF4(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoPrestazioniF4Raggruppamenti(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoRaggruppamenti(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoSigleIva(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoPianoDeiConti(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoCodiceStatiEsteri(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoGruppi(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoGruppiF4(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoApriazienda(QWidget *objCodice, QWidget *objDescrizione);
    // The spelling some windows bind.
    Q_INVOKABLE void ElencoApriAzienda(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoNumeriRegistrazioneF4(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoComuni(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoAbbonamenti(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoDocumentiStandardF4(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoFattureF4(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoTipoCassaF4(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoCausalePagamentoF4(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoRegimeFiscaleF4(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoModalitaPagamentoF4(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoPraticheF4(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoASWSigleIvaF4(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoASWTipologiaDocumentoF4(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoNazioni(QWidget *objCodice, QWidget *objDescrizione);
    Q_INVOKABLE void ElencoAltreRitenuteF4(QWidget *objCodice, QWidget *objDescrizione);

    // The window's place (left, top, width and height of its normal, not
    // maximised, geometry) and whether it is maximised, under a settings key
    // (the logged-in user's own): SalvaDisposizione writes them,
    // RipristinaDisposizione puts back what was saved there and leaves the
    // window as it is when nothing was. A place that no screen shows any more
    // comes back on the primary screen, no larger than it.
    void SalvaDisposizione(const QString &chiave) const;
    void RipristinaDisposizione(const QString &chiave);
    // The rectangle a saved place is shown in, given the screens' available
    // areas (the first is the primary screen's) and the window's frame
    // margins: wholly inside the screen that shows most of it, made smaller
    // where it is larger than that screen; at the primary screen's top left
    // corner when no screen shows it.
    static QRect RettangoloVisibile(const QRect &salvato, const QList<QRect> &schermi,
                                    const QMargins &cornice = QMargins());

    // The window's background colour (red 196, green 209, blue 235).
    static QColor ColoreSfondo() { return QColor(196, 209, 235); }
    // The pictures unpacked from the program's archive into the temporary folder.
    static QStringList ImmaginiArchivio();
    // Unpacks those pictures from the archive (names compared exactly); a
    // missing archive or entry unpacks nothing.
    static void EstraiImmagini(const QString &archivio, const QString &cartella);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void costruisciMenu();
    void costruisciToolbar();
    void costruisciDesktop();
    void costruisciBarraStato();
    void disponiDesktop();
    void eseguiChiave(const QString &chiave);
    void apriSito(bool posta);

    QToolBar *m_toolbar = nullptr;
    QToolBar *m_barraLogo = nullptr;
    QWidget *m_picRicerca = nullptr;
    QLineEdit *m_txtRicerca = nullptr;
    QWidget *m_desktop = nullptr;
    QLabel *m_spazioInfo = nullptr;
    QLabel *m_imgDesktop = nullptr;
    QLabel *m_logoDesktop = nullptr;
    QWidget *m_imgDesktop2 = nullptr;
    QStatusBar *m_barStatus = nullptr;
    QHash<QString, QPointer<QWidget>> m_elenchiAperti;
    ServiziAzienda::FinestraPrincipale *m_principalePrecedente = nullptr;
    bool m_chiusuraEseguita = false;
};
