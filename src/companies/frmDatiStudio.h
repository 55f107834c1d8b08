#pragma once

#include "framework/FinestraRecord.h"

#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Dati Azienda - Personalizzazioni": how the documents of the company in
// line look (titles, column heading, first line, footers, the logo and
// whether it is printed) and the e-mail signature, on three cards opened
// straight on the company's one record. The logo is edited through a
// working copy of the window's own, in the private temporary folder,
// emptied at every load; saving makes it the company's LOGO.IMG.
class frmDatiStudio : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmDatiStudio(QWidget *parent = nullptr);
    ~frmDatiStudio() override;

    // The descriptors, in the order of ArchivioDatiAzienda::CampiPersonalizzazioni.
    enum : quint8 {
        DatoFattura = 0,
        DatoNotaCredito,
        DatoProForma,
        DatoIntestazione,
        DatoPrima,
        DatoRigo1,
        DatoRigo2,
        DatoRigo3,
        DatoRigo4,
        DatoLogo,
        DatoFirmaEMail,
        NumeroDati
    };

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;

    // The picture chooser (the file dialog): owner, caption, first folder,
    // filter; the chosen file, "" when cancelled. Tests replace it; returns
    // the previous one.
    using SceltaFile = std::function<QString(QWidget *proprietario, const QString &titolo, const QString &cartella,
                                             const QString &filtro)>;
    static SceltaFile ImpostaSceltaFile(SceltaFile scelta);

    // The filter of the chooser and the message of a refused file.
    static inline const QString FiltroImmagini = QStringLiteral("Immagini (*.bmp;*.jpg;*.gif)");
    static QString MessaggioFormato();

    // The working copy of the logo ("" when the private folder could not be made).
    QString CopiaLogo() const;
    // True when bytes hold a BMP, JPEG or GIF picture that loads.
    static bool Immagine(const QByteArray &contenuto);

public slots:
    // "&Cambia": another picture becomes the working copy.
    void CambiaLogo();

private:
    void mostraLogo();
    void logoVisibile();

    QLineEdit *txtFattura = nullptr;
    QLineEdit *txtNotaCredito = nullptr;
    QLineEdit *txtProForma = nullptr;
    QLineEdit *txtIntestazione = nullptr;
    QLineEdit *txtPrima = nullptr;
    QLineEdit *txtRigo[4] = {};
    QCheckBox *chkLogo = nullptr;
    QLabel *imgLogo = nullptr;
    QPushButton *cmdLogo = nullptr;
    QPlainTextEdit *txtFirmaEMail = nullptr;
    std::unique_ptr<QTemporaryDir> m_cartellaLavoro;
};
