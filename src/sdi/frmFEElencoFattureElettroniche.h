#pragma once

#include "framework/FinestraRecord.h"
#include "sdi/ArchivioElencoFattureFE.h"

class QCheckBox;
class QLineEdit;
class QTextBrowser;

// "Elenco Fatture Elettroniche Emesse/Ricevute": the journal of the
// company's e-invoice files (DiarioFlussiSDIDettagli with its packages). The
// list narrows to issued or received files through the side menu (the
// session value FETipoFlusso, 0 all, 1 issued, 2 received, bound by the
// page's query); input card 0 shows a row's detail page with the VAT summary
// of its file; print card 0 prints the list of a period; print cards 1 and
// 2 show the row's file with the stylesheet of its version or the
// AssoSoftware one. Opening the window first cleans the journal of
// duplicate rows. What it reads and deletes goes through
// ArchivioElencoFattureFE, the printed list through StampaElencoFattureFE.
class frmFEElencoFattureElettroniche : public FinestraRecord
{
    Q_OBJECT

public:
    enum : quint8 { DatoEmesse = 0, DatoRicevute, DatoDataInizio, DatoDataFine, DatoCF, NumeroDati };

    explicit frmFEElencoFattureElettroniche(QWidget *parent = nullptr);
    ~frmFEElencoFattureElettroniche() override;

    void InizializzaInput(DatiScheda &aDati) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void StampaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void Stampa(quint8 nScheda) override;

    // The generated page of the detail card in the temporary folder.
    static QString FilePagina();

private:
    ArchivioElencoFattureFE Archivio() const;
    // The folder of a row's file: issued in slot 13, received in slot 19.
    static QString Cartella(const PagineElencoFattureFE::RigaDiario &r);
    void MostraPagina(const QString &cHtml);
    void StampaElenco();
    void VisualizzaFile(bool lAssoSoftware);

    QTextBrowser *www = nullptr;
    QCheckBox *chkEmesse = nullptr;
    QCheckBox *chkRicevute = nullptr;
    QLineEdit *txtDataInizio = nullptr;
    QLineEdit *txtDataFine = nullptr;
    QLineEdit *txtCF = nullptr;
};
