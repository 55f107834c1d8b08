#pragma once

#include "archiving/FinestraDocumentiAnno.h"

#include <array>

class QCheckBox;

// "Creazione Cartella di Consultazione": for one year of issued documents (a
// range of numbers, one kind of document) a folder that can be browsed
// without the program: the PDFs, the e-invoice files and their styled copies,
// the stylesheets and the index page (CartellaConsultazione). One input card,
// no list; its OK runs the build.
class frmCartellaConsultazione : public FinestraDocumentiAnno
{
    Q_OBJECT

public:
    enum : quint8 {
        DatoCartella = 3,
        DatoTarget,
        DatoFiltroTutti,
        DatoFiltroPrimaNumerazione,
        DatoFiltroSecondaNumerazione,
        DatoFiltroIntegrazione,
        DatoFiltroIntegrazione2,
        DatoFiltroNoteCredito,
        NumeroDati
    };

    explicit frmCartellaConsultazione(QWidget *parent = nullptr);
    ~frmCartellaConsultazione() override;

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

protected:
    SelezioneArchiviazione::Filtro FiltroCorrente() const override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    // The folder's name without what a file name cannot hold.
    void PulisciNomeCartella();

    QLineEdit *txtCartella = nullptr;
    std::array<QCheckBox *, SelezioneArchiviazione::NumeroFiltri> m_filtri{};
};
