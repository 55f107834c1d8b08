#pragma once

#include "framework/tqExplorerBarHost.h"
#include "services/ArchivioRaggruppamenti.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class QTableView;
class tqExplorerBar;

// "Tabella Raggruppamenti": the statistical groupings of the services of the
// company in line, also the lookup list of their codes (ElencoRaggruppamenti).
// The list of groupings; input card 0 the grouping (code, description,
// notes), card 1 its services (the grid grdInput1, with an inner card that
// takes a service from the services lookup and the strip's delete to take
// one out). A saved grouping writes each service added or taken out at once;
// a new one keeps them in its grid and writes them with its save, in the same
// transaction, so that leaving it unsaved changes no service. The window holds
// the screen and its events; what it reads and writes goes through
// ArchivioRaggruppamenti.
class frmRaggruppamentiStatistici : public QWidget, public tqExplorerBarHost
{
    Q_OBJECT

public:
    explicit frmRaggruppamentiStatistici(QWidget *parent = nullptr);
    ~frmRaggruppamentiStatistici() override;

    tqExplorerBar *tqExplorerBar1() const { return m_frame; }

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SchedaInternaVisualizza(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla) override;
    void SchedaInternaConferma(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla) override;
    void SchedaInternaElimina(DatiScheda &aDati, quint8 nScheda, bool &Annulla) override;
    void SchedaInternaAnnulla(DatiScheda &aDati, quint8 nScheda, bool Annulla) override;

private:
    ArchivioRaggruppamenti Archivio() const;
    // Shows a refused or failed operation with its reason.
    void Segnala(const std::exception &e);
    QLabel *Etichetta(QWidget *scheda, int indice, const QString &testo = QString());
    // A field's own check and directive (descriptor n), as leaving it does.
    void ValidaCampo(quint8 nDato);
    // The grid from the services of the grouping read.
    void CaricaPrestazioni();
    void AggiungiRiga(const PrestazioneRaggruppata &prestazione);
    QStringList SigleGriglia() const;
    void AdattaGriglia();

    tqExplorerBar *m_frame = nullptr;
    QTableView *m_dbgElenco = nullptr;
    QLineEdit *txtCodice = nullptr;
    QLineEdit *txtDescrizione = nullptr;
    QPlainTextEdit *txtNote = nullptr;
    QTableView *grdInput1 = nullptr;
    QStandardItemModel *m_prestazioni = nullptr;
    QWidget *corScheda1 = nullptr;
    QLineEdit *txtPrestazione = nullptr;
    QLabel *etcLabel[5] = {};

    // The grouping as it was read (or saved last).
    Raggruppamento m_letto;
    // A new grouping, not saved yet: its grid is only in memory.
    bool m_nuovo = false;
    bool m_inValidazione = false;
};
